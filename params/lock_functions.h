#pragma once
// The lock functions (menu command 1202): dialog 1230 reads the controller's lock byte, shows
// its two locks as check boxes and writes them back, keeping every other bit as read.

#include <span>
#include <string_view>

#include "controller/command_row.h"
#include "core/program_state.h"
#include "platform/dialog_window.h"
#include "resources/texts.h"

namespace vl {

inline constexpr Text kLockNotAvailable{TextId::ParamsLockNotAvailable};
inline constexpr Text kCaptionLockRefusal{TextId::CtlCaptionErrorLoud};
inline constexpr std::string_view kCaptionOutdated = "";
// The checked write's own message and caption, once more in the dialog's box.
inline constexpr Text kLockWriteFailed{TextId::LineWriteError};
inline constexpr Text kCaptionLockWriteFailed{TextId::LineCaptionErrorMark};
inline constexpr Text kStatusLockDone{TextId::ParamsStatusLockDone};

// Handler of dialog 1230: Lesen (1204), Schreiben (1205), Ende (1 and 2). StatusField output
// goes to the main window.
class LockDialogHandler : public DialogHandler {
  public:
    LockDialogHandler(ProgramState& state, DialogWindow& main_window)
        : state_(state), main_window_(main_window) {}

    void on_init(DialogWindow& window) override;
    void on_command(DialogWindow& window, int command) override;

    // The dialog's commands, one row each.
    static std::span<const DialogCommandRow<LockDialogHandler>> commands();

  private:
    void read_lock_byte(DialogWindow& window);
    void write_lock_byte(DialogWindow& window);
    // Ende: the StatusField blanked, the dialog ended with Result.
    template <int Result>
    void close(DialogWindow& window);

    ProgramState& state_;
    DialogWindow& main_window_;
};

// Command 1202 of the main window: needs values read, connects, then runs dialog 1230.
void open_lock_functions(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
