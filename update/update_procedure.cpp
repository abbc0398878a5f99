#include "update/update_procedure.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "controller/cell_addresses.h"
#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "controller/settings_file.h"
#include "controller/unfinished_update.h"
#include "core/decimal_text.h"
#include "core/filled_text.h"
#include "core/message_box.h"
#include "line/status_field.h"
#include "line/timing.h"
#include "link/link_commands.h"
#include "update/update_file.h"
#include "update/update_messages.h"

namespace vl {
namespace {

// The state of one run; nothing of it outlives the command.
struct UpdateRun {
    // The file the user chose, opened for every pass. (The settings file code cuts update_path
    // after its first ".upd"; the file checked and programmed stays the one chosen.)
    std::string path;
    UpdateFileForm form = UpdateFileForm::PlainForm;
    uint32_t start_key = 0;  // scrambled form: the key of the first pair
    // Wide enough that records_done x 100 cannot overflow, however long the file.
    int64_t records_total = 0;
    int64_t records_done = 0;
    int current_page = -1;  // the page selected last; -1 = none yet
    bool page_loaded = false;
    uint32_t start_tick = 0;
    // What the progress observer was told last.
    int percent_told = -1;
    int page_told = -1;
};

// Marks the update as the one job running, for as long as it runs.
class JobGuard {
  public:
    explicit JobGuard(ProgramState& state) : state_(state) { state_.job_running = true; }
    ~JobGuard() { state_.job_running = false; }
    JobGuard(const JobGuard&) = delete;
    JobGuard& operator=(const JobGuard&) = delete;

  private:
    ProgramState& state_;
};

void clear_status(ProgramState& state) {
    finish_status(state, kBlank);
}

// Most refusals of the update: a box without caption, then the StatusField cleared.
void refuse_file(ProgramState& state, std::string_view text) {
    refuse_and_clear_status(state, Failure::FileRefused, text, kEmptyCaption);
}

// The file chosen, opened and recorded. False when the update must end.
bool take_chosen_file(ProgramState& state, UpdateRun& run) {
    if (choose_update_file(state) == 0) {
        return false;
    }
    run.path = state.update_path;
    if (!open_update_input(run.path)) {
        refuse(state, Failure::FileRefused, kFileNotReadable, kEmptyCaption);
        return false;
    }
    // The version test must read this file's own name, not that of an earlier choice.
    state.update_file_name = bare_file_name(run.path);
    // Recorded before any check, so that a refused update has recorded it too; a failure stays
    // in last_error_text and does not stop the update.
    static_cast<void>(record_update_path(state, state.update_path, state.update_file_name));
    return true;
}

// The confirmation text for the version just read, or nothing when the update must end.
std::optional<std::string_view> check_version(ProgramState& state) {
    const int version_word = state.identity.version_word;
    if (version_word == kVersionInvalid) {
        // Without an RC setup the controller's version says nothing: the user decides.
        return kConfirmWithoutSetup;
    }
    if (!family_accepted(version_word)) {
        refuse(state, Failure::IdentityRefused, kIncompatibleSetup, kCaptionErrorLoud);
        state.identity.version_word = kVersionInvalid;
        return std::nullopt;  // the StatusField keeps the file name
    }
    if (!update_file_fits(state.update_file_name, version_word)) {
        refuse_file(state, kFileNotCompatible);
        return std::nullopt;
    }
    return kConfirmUpdate;
}

// The checksum of a scrambled file, read from input's start; its box when it does not match.
bool scrambled_file_verified(ProgramState& state, std::FILE* input, UpdateRun& run) {
    std::rewind(input);
    const ScrambledCheck check = verify_scrambled_input(input);
    run.start_key = check.start_key;
    switch (check.verdict) {
        case ScrambledVerdict::Matches:
            return true;
        case ScrambledVerdict::Mismatch:
            refuse_and_clear_status(state, Failure::FileRefused, kWrongFile, kWrongFileCaption);
            return false;
        case ScrambledVerdict::CannotOpen:
            break;
    }
    refuse_and_clear_status(state, Failure::FileRefused, kCannotOpenInputFile,
                            kCannotOpenInputFileCaption);
    return false;
}

// A version word as the user reads it: "V 10.11".
std::string version_shown(int version_word) {
    return "V " +
           format_hex(static_cast<unsigned>(version_word >> 8) & 0xFF, 2, HexCase::Upper,
                      Padding::Zeros) +
           "." +
           format_hex(static_cast<unsigned>(version_word) & 0xFF, 2, HexCase::Upper,
                      Padding::Zeros);
}

// The detail under the confirmation: which file, the controller's version now, the versions the
// file fits, and what not to do while it runs.
std::string confirmation_detail(const ProgramState& state) {
    const int version_word = state.identity.version_word;
    std::string detail = filled_text(kConfirmFile, {{"file", state.update_file_name}}) + "\n";
    detail += version_word == kVersionInvalid
                  ? std::string(kConfirmControllerUnknown)
                  : filled_text(kConfirmController, {{"version", version_shown(version_word)}});
    const UpdateFileVersions fits = read_update_file_versions(state.update_file_name);
    std::string versions;
    for (const std::optional<int>& version : {fits.first, fits.second}) {
        if (version) {
            versions += (versions.empty() ? "" : ", ") + version_shown(*version);
        }
    }
    detail += "\n" + (versions.empty() ? std::string(kConfirmFitsNone)
                                       : filled_text(kConfirmFits, {{"versions", versions}}));
    return detail + "\n\n" + std::string(kConfirmSafety);
}

bool confirmed(ProgramState& state, std::string_view text) {
    const MessageResult answer = state.desktop.detailed_question_box(
        nullptr, std::string(text), std::string(kConfirmCaption), confirmation_detail(state));
    if (answer == MessageResult::Cancel) {
        record_failure(state, Failure::NotConfirmed);
        clear_status(state);
        return false;
    }
    return true;
}

// The record rule a line breaks, told as the update tells it. True when it keeps them all.
bool record_accepted(ProgramState& state, DialogWindow& main_window, std::string_view line) {
    switch (check_update_record(line)) {
        case RecordFault::None:
            return true;
        case RecordFault::NoSeparator:
            refuse_file(state, kFileError5);
            return false;
        case RecordFault::InvalidCharacter:
        case RecordFault::NotHexDigit:
        case RecordFault::PageOutOfRange:
            break;
    }
    fail_command(state, main_window, Failure::FileRefused, kFileError6);
    return false;
}

// Puts the reader back on the first record of its file, with the key the first pair needs.
void rewind_reader(UpdateReader& reader, const UpdateRun& run) {
    UpdateInput input = std::move(reader.input);
    std::rewind(input.get());
    attach_update_reader(reader, std::move(input), run.form, run.start_key);
}

// Reads every record of the file from its start, checking each against the record rules; the
// number of records, or nothing when one breaks a rule (its box shown). The reader is left on
// the first record again.
std::optional<int64_t> count_accepted_records(ProgramState& state, DialogWindow& main_window,
                                              const UpdateRun& run, UpdateReader& reader) {
    rewind_reader(reader, run);
    int64_t records = 0;
    while (read_update_record(reader) == 0) {
        if (!record_accepted(state, main_window, reader.record_line)) {
            return std::nullopt;
        }
        ++records;
    }
    rewind_reader(reader, run);
    return records;
}

// Every check of the file before the user is asked, so that nobody confirms an update that
// would then be refused: its size, its form, the checksum of the scrambled form, and every
// record against the record rules, of which there must be one at least.
bool check_file(ProgramState& state, DialogWindow& main_window, UpdateRun& run) {
    UpdateInput input = open_update_input(run.path);
    if (!input || update_input_too_large(input.get())) {
        refuse_file(state, kFileError1);
        return false;
    }
    run.form = detect_update_form(input.get());
    if (run.form == UpdateFileForm::ScrambledForm &&
        !scrambled_file_verified(state, input.get(), run)) {
        return false;
    }
    UpdateReader reader;
    reader.input = std::move(input);
    const std::optional<int64_t> records = count_accepted_records(state, main_window, run, reader);
    if (!records) {
        return false;
    }
    if (*records == 0) {
        set_status_text(state, kBlank);
        refuse_file(state, kFileError4);
        return false;
    }
    return true;
}

// Opens the file for programming and counts its records, checking every one against the record
// rules once more before the first page is selected (the file may have changed since it was
// checked): a file that breaks one is refused whole and never half-programs the controller.
// Both passes read the same open file.
bool prepare_programming(ProgramState& state, DialogWindow& main_window, UpdateRun& run,
                         UpdateReader& reader) {
    const bool plain = run.form == UpdateFileForm::PlainForm;
    UpdateInput input = open_update_input(run.path);
    if (!input) {
        refuse_file(state, plain ? kFileError2 : kFileError3);
        return false;
    }
    // The checksum once more, on the very file that is programmed.
    if (!plain && !scrambled_file_verified(state, input.get(), run)) {
        return false;
    }
    reader.input = std::move(input);
    const std::optional<int64_t> records = count_accepted_records(state, main_window, run, reader);
    if (!records) {
        return false;
    }
    run.records_total = *records;
    return true;
}

// The share of the records read, in whole percent.
int percent_done(const UpdateRun& run) {
    return static_cast<int>(run.records_done * 100 / run.records_total);
}

// "42%".
std::string progress_text(const UpdateRun& run) {
    const int percent = percent_done(run);
    char text[16];
    std::snprintf(text, sizeof text, "%1.0f%%", static_cast<double>(percent));
    return text;
}

// The percentage the StatusField shows and the page being loaded, to whoever listens: told
// when either changes.
void tell_progress(ProgramState& state, UpdateRun& run) {
    const int percent = percent_done(run);
    if (state.observers.update == nullptr ||
        (percent == run.percent_told && run.current_page == run.page_told)) {
        return;
    }
    run.percent_told = percent;
    run.page_told = run.current_page;
    state.observers.update->update_progress(percent, static_cast<uint32_t>(run.current_page));
}

// Once the first second has passed: the window handles its events (every other command is
// refused meanwhile) and the StatusField shows the percentage.
void show_progress(ProgramState& state, UpdateRun& run) {
    if (state.clock.tick_ms() - run.start_tick <= kQuietStartMs) {
        return;
    }
    state.desktop.dispatch_pending_events();
    if (run.records_total == 0) {
        return;
    }
    set_status_text(state, progress_text(run));
    repaint_current_window(state);
    tell_progress(state, run);
}

// Programs page; a page programmed is added to the command's outcome. A page whose answer came
// while the adapter or the line was lost is not programmed, whatever the answer read.
bool page_programmed(ProgramState& state, int page) {
    if (program_page(state, static_cast<uint32_t>(page)) != 0 || state.port.line_lost) {
        return false;
    }
    state.outcome.pages_programmed.push_back(static_cast<uint32_t>(page));
    return true;
}

// Why the programming stopped after its first page, told before anything else: the controller
// holds part of the new firmware, and only the whole update again mends it. A lost line is told
// apart from the adapter gone by whether the port still answers.
void tell_incomplete(ProgramState& state, Failure kind) {
    uint32_t status = 0;
    if (kind == Failure::LineLost &&
        (state.link_mode == LinkMode::SpiLink || !state.serial.get_modem_status(status))) {
        kind = Failure::AdapterMissing;  // over SPI the line is the adapter's
    }
    record_failure(state, kind);
    show_box(state, nullptr, filled_text(kUpdateIncomplete, {{"file", state.update_file_name}}),
             kUpdateIncompleteCaption);
}

// A page that could not be programmed: the line lost, or the controller answered wrongly.
void refuse_page(ProgramState& state, std::string_view text) {
    if (state.port.line_lost) {
        tell_incomplete(state, Failure::LineLost);
    }
    refuse_and_clear_status(state, Failure::ProgrammingFailed, text, kEmptyCaption);
}

// From the first page on the controller's firmware is incomplete until the update ends well:
// noted in the program's state, so that the next command on this port can say so. The update
// goes on when it cannot be noted; the boxes of this run tell the user all the same.
void note_update_begun(const ProgramState& state, const UpdateRun& run) {
    char version[16];
    std::snprintf(version, sizeof version, "V %02X.%02X", (state.identity.version_word >> 8) & 0xFF,
                  state.identity.version_word & 0xFF);
    static_cast<void>(note_unfinished_update(state, {state.port.label, version, run.path}));
}

// True when the user asked the update to stop (the command line's signals). Asked only between
// two pages, so that the page in flight is always finished first.
bool stop_requested(ProgramState& state) {
    return state.observers.stop != nullptr && state.observers.stop->stop_requested();
}

// Loads one record's byte. A change of page first programs the page selected last (if a byte
// went into it) and then selects the new one, so that a page left and returned to is selected,
// loaded and programmed again. False when programming that page failed or the update was asked
// to stop there.
bool load_record(ProgramState& state, UpdateRun& run, const RecordValues& values) {
    const int page = values.address / kUpdatePageSize;
    const auto offset = static_cast<uint8_t>(values.address % kUpdatePageSize);
    if (page != run.current_page) {
        if (run.page_loaded && !page_programmed(state, run.current_page)) {
            refuse_page(state, kPageChangeFailed);
            return false;
        }
        if (stop_requested(state)) {
            if (run.page_loaded) {
                tell_incomplete(state, Failure::Interrupted);
            }
            record_failure(state, Failure::Interrupted);
            clear_status(state);
            return false;
        }
        if (run.current_page == -1) {
            note_update_begun(state, run);
        }
        run.current_page = page;
        select_page(state, static_cast<uint32_t>(page));
    }
    load_page_byte(state, offset, values.data_byte);
    run.page_loaded = true;
    return true;
}

// Every record, page by page, then the last page. False when the update failed.
bool program_records(ProgramState& state, DialogWindow& main_window, UpdateRun& run,
                     UpdateReader& reader) {
    show_status_busy(state, kStatusUpdating);
    state.port.line_lost = false;  // from here on a lost line leaves the firmware incomplete
    while (read_update_record(reader) == 0) {
        ++run.records_done;
        // Checked again: the file was read once more since it was counted.
        if (!record_accepted(state, main_window, reader.record_line) ||
            !load_record(state, run, read_record_values(reader.record_line))) {
            return false;
        }
        show_progress(state, run);
    }
    reader.input.reset();
    if (run.current_page == -1) {
        set_status_text(state, kBlank);
        refuse_file(state, kFileError4);
        return false;
    }
    if (!page_programmed(state, run.current_page)) {
        refuse_page(state, kLastPageFailed);
        return false;
    }
    return true;
}

void show_success(ProgramState& state) {
    state.desktop.beep();
    set_status_text(state, kStatusDone);
    repaint_current_window(state);
    wait_ms(state, kSuccessShownMs);
    set_status_enabled(state, false);  // "OK" stays
    repaint_current_window(state);
}

// New firmware starts without the RC-setup lock. The write is not checked: the update itself has
// succeeded, and the lock dialog shows the state at the next read.
void release_rc_setup_lock(ProgramState& state) {
    const uint8_t flags = read_param_byte(state, addr::kLockByte);
    static_cast<void>(write_param_byte(state, addr::kLockByte, flags | kLockBitRcSetup));
}

void run_update(ProgramState& state, DialogWindow& main_window) {
    UpdateRun run;
    if (!state.port.serial_chosen) {
        refuse(state, Failure::NoPortChosen, kNoPortChosen, kCaptionNoPortChosen);
        return;
    }
    tell_unfinished_update(state);  // before the file is chosen, so that the same one can be
    set_status_text(state, kBlank);
    repaint_current_window(state);
    if (!take_chosen_file(state, run)) {
        return;
    }
    // Reaching the controller and checking the file take some seconds: the line under the
    // StatusField says so all along.
    main_window.set_status_detail(filled_text(kDetailChecking, {{"file", state.update_file_name}}));
    show_status_busy(state, state.update_file_name);
    if (!connect_for_command(state, main_window)) {
        return;
    }
    // Reaching the controller may have blanked the StatusField; the user sees again which file
    // the checks are about.
    show_status_busy(state, state.update_file_name);
    const uint8_t major = read_param_byte(state, addr::kVersionMajor);
    state.identity.version_word = major * 256 + read_param_byte(state, addr::kVersionMinor);
    const std::optional<std::string_view> confirmation = check_version(state);
    if (!confirmation || !check_file(state, main_window, run) || !confirmed(state, *confirmation)) {
        return;
    }
    set_status_enabled(state, true);
    main_window.set_status_detail(
        filled_text(kDetailProgramming, {{"file", state.update_file_name}}));
    repaint_current_window(state);
    run.start_tick = state.clock.tick_ms();
    UpdateReader reader;
    if (!prepare_programming(state, main_window, run, reader) ||
        !program_records(state, main_window, run, reader)) {
        return;
    }
    forget_unfinished_update(state, state.port.label);
    show_success(state);
    release_rc_setup_lock(state);
    // The controller's values count as not read: commands that need them ask for a new Read.
    state.identity.version_word = kVersionInvalid;
}

}  // namespace

int choose_update_file(ProgramState& state) {
    const FileChoice choice{std::string(kChooserTitle), std::string(kChooserFilter),
                            std::string(kChooserFilter)};
    const std::optional<std::string> path = state.desktop.choose_file(nullptr, choice);
    if (!path || path->empty()) {
        return 0;
    }
    state.update_path = *path;
    return 1;
}

void run_firmware_update(ProgramState& state, DialogWindow& main_window) {
    state.current_window = &main_window;
    const JobGuard guard(state);
    run_update(state, main_window);
}

}  // namespace vl
