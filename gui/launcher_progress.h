#pragma once
// The program's entry in the desktop's launcher or task bar shows the progress of a long job
// (the firmware update) where the desktop listens for it: the launcher entry signal on the
// session bus, sent for the program's desktop entry. Elsewhere nothing happens.

#include <QDBusMessage>
#include <QString>
#include <optional>

namespace vl::gui {

// The signal for the desktop entry desktop_id ("de.varlo_tork4.vlsetup"): percent (0 to 100)
// shows the progress, nothing hides it.
QDBusMessage launcher_progress_message(const QString& desktop_id, std::optional<int> percent);

// Sends it for this program's desktop entry, when it has one and a session bus is there.
void show_launcher_progress(std::optional<int> percent);

}  // namespace vl::gui
