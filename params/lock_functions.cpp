#include "params/lock_functions.h"

#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "line/status_field.h"
#include "link/link_commands.h"
#include "link/link_session.h"
#include "params/cell_encodings.h"
#include "params/read_parameters.h"
#include "resources/ids.h"

namespace vl {
namespace {

void blank_status(ProgramState& state) {
    set_status_text(state, kBlank);
    repaint_current_window(state);
}

// The identity check as the lock dialog shows its refusals: boxes without owner. A controller
// that stopped answering is told as such, not as a refusal of its blanks.
bool identity_accepted(ProgramState& state, DialogWindow& main_window) {
    const IdentityCheck result = check_identity(state, main_window);
    if (!replies_arrived(state)) {
        return false;
    }
    if (result == IdentityCheck::Accepted) {
        return true;
    }
    const std::string_view caption =
        result == IdentityCheck::Outdated ? kCaptionOutdated : kCaptionLockRefusal;
    refuse(state, identity_failure(result), identity_refusal_text(result), caption);
    return false;
}

}  // namespace

void LockDialogHandler::on_init(DialogWindow&) {
    // The dialog starts as its template says: only Lesen and Ende can be used.
}

void LockDialogHandler::on_command(DialogWindow& window, int command) {
    state_.current_window = &main_window_;
    // A command without a row (a check box) does nothing of its own.
    static_cast<void>(run_dialog_command(commands(), *this, window, command));
}

std::span<const DialogCommandRow<LockDialogHandler>> LockDialogHandler::commands() {
    static constexpr DialogCommandRow<LockDialogHandler> kRows[] = {
        {ids::kLockRead, &LockDialogHandler::read_lock_byte},
        {ids::kLockWrite, &LockDialogHandler::write_lock_byte},
        {ids::kOk, &LockDialogHandler::close<ids::kOk>},
        {ids::kCancel, &LockDialogHandler::close<ids::kCancel>},
    };
    return kRows;
}

void LockDialogHandler::read_lock_byte(DialogWindow& window) {
    blank_status(state_);
    if (!connect_for_command(state_, main_window_) || !identity_accepted(state_, main_window_)) {
        return;
    }
    if (!lock_functions_available(state_.identity.version_word)) {
        refuse(state_, Failure::NotAvailable, kLockNotAvailable, kCaptionLockRefusal);
        return;
    }
    state_.kept_lock_byte = read_param_byte(state_, addr::kLockByte);
    if (!replies_arrived(state_)) {
        return;
    }
    state_.outcome.lock.read = state_.kept_lock_byte;
    window.set_enabled(ids::kLockRcSetup, true);
    window.set_enabled(ids::kLockTestProgram, true);
    window.set_enabled(ids::kLockWrite, true);
    window.set_checked(ids::kLockRcSetup, rc_setup_locked(state_.kept_lock_byte));
    window.set_checked(ids::kLockTestProgram, test_program_locked(state_.kept_lock_byte));
    state_.desktop.beep();
    finish_status(state_, kStatusLockDone);
}

void LockDialogHandler::write_lock_byte(DialogWindow& window) {
    // Writing starts from a lock byte read in this opening of the dialog.
    if (!window.is_enabled(ids::kLockWrite)) {
        return;
    }
    blank_status(state_);
    if (!connect_for_command(state_, main_window_)) {
        return;
    }
    state_.kept_lock_byte =
        lock_byte_with(state_.kept_lock_byte, window.is_checked(ids::kLockRcSetup),
                       window.is_checked(ids::kLockTestProgram));
    if (write_param_byte_checked(state_, addr::kLockByte, state_.kept_lock_byte) != 0) {
        // The checked write has already said "Schreibfehler!"; the dialog says it once more in
        // its own box, as it always has, so the user cannot miss that the lock byte is unsure.
        refuse(state_, Failure::WriteMismatch, kLockWriteFailed, kCaptionLockWriteFailed);
        return;
    }
    state_.outcome.lock.written = state_.kept_lock_byte;
    finish_status(state_, kStatusLockDone);
    state_.desktop.beep();
}

template <int Result>
void LockDialogHandler::close(DialogWindow& window) {
    blank_status(state_);
    window.end_dialog(Result);
}

void open_lock_functions(ProgramState& state, DialogWindow& main_window) {
    // No adapter check here: the lock dialog connects straight away.
    if (!begin_controller_command(state, main_window, {.values_read = true})) {
        return;
    }
    finish_status(state, kBlank);
    LockDialogHandler handler(state, main_window);
    state.desktop.run_dialog(ids::kLockDialog, &main_window, handler);
}

}  // namespace vl
