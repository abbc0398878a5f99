#pragma once
// The frame of every command that talks to the controller: the checks before it may start
// (a chosen port, values read), "verbinden....", the connection, and the one way each failure
// is told to the user, with the tidy-ups of the main window's StatusField around it.

#include <string_view>

#include "core/message_box.h"
#include "core/program_state.h"
#include "link/link_session.h"
#include "platform/dialog_window.h"
#include "resources/texts.h"

namespace vl {

// Status texts every command shares.
inline constexpr Text kStatusConnecting{TextId::CtlStatusConnecting};
inline constexpr Text kStatusDone{TextId::CtlStatusDone};

// Boxes of the frame.
inline constexpr Text kNoPortChosen{TextId::CtlNoPortChosen};
inline constexpr Text kCaptionNoPortChosen{TextId::CtlCaptionErrorLoud};
inline constexpr Text kWrongDevice{TextId::CtlWrongDevice};
inline constexpr Text kNoConnection{TextId::CtlNoConnection};
inline constexpr Text kCaptionError{TextId::CtlCaptionError};
inline constexpr Text kCaptionErrorLoud{TextId::CtlCaptionErrorLoud};

// What a command needs before it may talk to the controller, checked in this order.
struct CommandNeeds {
    bool port_chosen = false;      // refuses with "  PORT ?" (caption "ERROR!", no owner)
    bool values_read = false;      // refuses with "Zuerst Werte einlesen!"
    bool adapter_checked = false;  // detect_adapter before connecting
};

// The start of a command of the main window or one of its dialogs: main_window becomes the
// current window, the needs are checked, the StatusField shows "verbinden...." and the
// controller is reached. False when the command must end: the user has been told why and the
// StatusField is blank and disabled (a refusal of the needs leaves it untouched).
[[nodiscard]] bool begin_controller_command(ProgramState& state, DialogWindow& main_window,
                                            CommandNeeds needs);

// detect_adapter for a command of the main window or its dialogs: a missing adapter is shown in a
// box captioned "Error" owned by main_window (with the port's detail when it has one), and the
// StatusField is blanked and disabled. True when the adapter answers.
[[nodiscard]] bool adapter_present(ProgramState& state, DialogWindow& main_window);

// connect_controller with its failure told (report_connect_failure) and the StatusField blanked
// and disabled after it. True when the controller is reached.
[[nodiscard]] bool connect_for_command(ProgramState& state, DialogWindow& main_window);

// The box a failed connection calls for: the port's own message as a failed command of the main
// window shows it, the vanished adapter's message, "falsches Gerät!" or "Keine Verbindung!".
void report_connect_failure(ProgramState& state, DialogWindow& main_window, ConnectResult result);

// False when a reply of the controller went missing since the connection (state.reply_missing):
// then the controller is out of reach, and this shows "Keine Verbindung!" (caption "ERROR!",
// no owner) as the session shows a controller that does not answer, forgets the link, marks
// the values as not read and blanks and disables the StatusField.
[[nodiscard]] bool replies_arrived(ProgramState& state);

// True when values have been read; otherwise shows "Zuerst Werte einlesen!" (caption
// "Error!", no owner) and returns false.
[[nodiscard]] bool require_values_read(ProgramState& state);

// Enables the StatusField, shows text in it and repaints.
void show_status_busy(ProgramState& state, std::string_view text);
// Shows text in the StatusField, disables it and repaints: the end of every command.
void finish_status(ProgramState& state, std::string_view text);

// The one way a failed command of the main window tells the user: last_error_text (with its
// detail, when it has one) in a box captioned "Error" owned by main_window, its StatusField enabled
// and blanked before and disabled after. kind is recorded as the command's failure.
void show_last_error(ProgramState& state, DialogWindow& main_window, Failure kind);

// The kind of failure detect_adapter reported: the port could not be used, or no adapter answers
// on the open port.
Failure adapter_failure(const ProgramState& state);

// The ways a command refuses or fails, each recording kind as the command's outcome beside the
// box it shows:
// - a box of its own (owned by no window);
void refuse(ProgramState& state, Failure kind, std::string_view text, std::string_view caption);
// - a box owned by window;
void refuse_in(ProgramState& state, DialogWindow& window, Failure kind, std::string_view text,
               std::string_view caption);
// - a box of its own, then the StatusField blanked and disabled;
void refuse_and_clear_status(ProgramState& state, Failure kind, std::string_view text,
                             std::string_view caption);
// - text as last_error_text, told as a failed command of the main window (show_last_error).
void fail_command(ProgramState& state, DialogWindow& main_window, Failure kind,
                  std::string_view text);

}  // namespace vl
