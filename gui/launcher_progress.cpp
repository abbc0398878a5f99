/*
 * Turns a percentage into a D-Bus signal and sends it on the session bus, dropping it silently
 * when there is no desktop file name or no bus connection.
 */
#include "gui/launcher_progress.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QVariantMap>
#include <algorithm>

namespace vl::gui {
namespace {

constexpr const char* kObjectPath = "/de/varlo_tork4/vlsetup";
constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";
constexpr const char* kMember = "Update";

}  // namespace

QDBusMessage launcher_progress_message(const QString& desktop_id, std::optional<int> percent) {
    QDBusMessage message =
        QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                   QString::fromLatin1(kInterface), QString::fromLatin1(kMember));
    QVariantMap properties;
    // Clamped before dividing by 100.0, which keeps the fraction: 45 gives 0.45, 130 gives 1.0.
    // Nothing gives 0.0, sent with progress-visible false.
    properties.insert(QStringLiteral("progress"),
                      percent ? std::clamp(*percent, 0, 100) / 100.0 : 0.0);
    properties.insert(QStringLiteral("progress-visible"), percent.has_value());
    // The suffix is appended here, so desktop_id must come without ".desktop". The URI goes before
    // the map, as receivers read arguments by position.
    message << QStringLiteral("application://%1.desktop").arg(desktop_id) << properties;
    return message;
}

void show_launcher_progress(std::optional<int> percent) {
    const QString desktop_id = QGuiApplication::desktopFileName();
    if (desktop_id.isEmpty()) {
        return;  // no desktop entry to show it on
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Queued without waiting; a failed send goes unreported.
        bus.send(launcher_progress_message(desktop_id, percent));
    }
}

}  // namespace vl::gui
