/*
 * Runs the commands by which the command line reads, writes, compares and locks a controller, and
 * those that only look at ports and kept sets. A table maps a command's name to its handler;
 * run_session_command looks the name up, hangs a progress observer on the session and calls the
 * handler. Handlers on a session drive the same form and program state as the window does: a Read
 * fills the form, param_set_from_form takes a set out of it, and window commands act on what the
 * form shows. That makes the order binding: read first, then show or compare, then write. Results
 * go to env.out, refusals to env.err, and the returned number is the exit status.
 */
#include "cli/cli_commands.h"

#include "app/kept_sets.h"
#include "app/param_set_file.h"
#include "app/port_choice.h"
#include "cli/cell_progress_line.h"
#include "cli/cli_output.h"
#include "cli/dry_run_report.h"
#include "cli/exit_status.h"
#include "cli/port_report.h"
#include "cli/system_port.h"
#include "controller/cell_addresses.h"
#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "controller/settings_file.h"
#include "controller/unfinished_update.h"
#include "core/filled_text.h"
#include "link/link_session.h"
#include "params/param_set.h"
#include "params/param_set_form.h"
#include "params/write_parameters.h"
#include "resources/ids.h"
#include "resources/texts.h"

namespace vl::cli {
namespace {

constexpr const char* kSimulatedPort = "COM1";

// --- Set files --------------------------------------------------------------------------

// Reads and checks a set file; 0, or the status of why it could not be taken (told on stderr).
int load_set_file(const std::string& path, CliEnvironment& env, ParamSet& set) {
    const SetFileRead read = read_param_set_file(path);
    // The result holds either a refusal or a set. A file that is missing and one whose content is
    // refused print the same kind of line but end in different statuses, so a script can tell them
    // apart.
    if (const SetRefusal* refusal = std::get_if<SetRefusal>(&read.result)) {
        env.err << path << ": " << refusal->text() << '\n';
        return read.missing ? kExitNoInput : kExitRefused;
    }
    // The caller's set is assigned on success only; after a refusal it keeps what it held before.
    set = std::get<ParamSet>(read.result);
    return kExitOk;
}

// The set as readable lines "key: value": a choice as its position and text (the set file keeps
// the German text; these lines show the form's), the fields of an object as "key.field".
void print_set_text(CliEnvironment& env, const ParamSet& set) {
    // Goes through the set's own JSON text instead of the struct, so the readable lines carry the
    // same keys and values as a saved set file.
    const Json document = Json::parse(param_set_json(set));
    for (const auto& [key, value] : document.items()) {
        // A choice is an object too, so this test has to come before the general object case;
        // otherwise its position would be printed as a separate "key.index" line.
        if (value.is_object() && value.contains("index")) {
            env.out << key << ": " << value["index"].dump() << " (" << shown_choice(key, value)
                    << ")\n";
        } else if (value.is_object()) {
            // One level of nesting is unfolded. A string inside is printed bare, because dump()
            // would put it in quotes; numbers, booleans and anything deeper are printed as JSON.
            for (const auto& [inner, detail] : value.items()) {
                env.out << key << '.' << inner << ": "
                        << (detail.is_string() ? detail.get<std::string>() : detail.dump()) << '\n';
            }
        } else {
            env.out << key << ": " << value.dump() << '\n';
        }
    }
}

// --- Commands on the controller ---------------------------------------------------------

int detect(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    // Starts the span that status_since_command looks back on, so it has to come before anything
    // that may show a box.
    session.begin_command();
    ProgramState& state = session.state;
    tell_unfinished_update(state);  // first: such a controller may not answer at all
    // False means the start was already refused; the exit status is then derived from what the
    // session recorded since begin_command.
    if (!begin_controller_command(state, session.form,
                                  {.port_chosen = true, .adapter_checked = true})) {
        return session.status_since_command();
    }
    // The verdict is kept and not acted on yet: a controller that is not accepted still has its
    // version and type reported, and only afterwards does the command end as refused.
    const IdentityCheck identity = check_identity(state, session.form);
    finish_status(state, kBlank);
    const bool spi = state.link_mode == LinkMode::SpiLink;
    Json result;
    result["adapter"] = true;
    result["link"] = spi ? "SPI" : "UART";
    // The UART handshake is answered without a device code; only the SPI probe asks for it.
    result["device_code"] = spi ? Json(hex_byte(kDeviceCodeVarlo)) : Json(nullptr);
    result["version"] = state.identity.version_text;
    // A plain number in the JSON, while the readable line below shows the same word in hex.
    result["version_word"] = state.identity.version_word;
    result["type_bits"] = state.identity.type_bits;
    result["accepted"] = identity == IdentityCheck::Accepted;
    if (o.json) {
        print_json(env, result);
    } else {
        env.out << text(TextId::CliAdapterFound) << '\n'
                << filled_text(text(TextId::CliLink), {{"link", result["link"].get<std::string>()}})
                << '\n';
        // The readable form leaves the device code line out on UART, where the JSON has null under
        // device_code.
        if (spi) {
            env.out << filled_text(text(TextId::CliDeviceCode),
                                   {{"code", hex_byte(kDeviceCodeVarlo)}})
                    << '\n';
        }
        env.out << filled_text(
                       text(TextId::CliVersion),
                       {{"word", hex_word(static_cast<unsigned>(state.identity.version_word))},
                        {"bits", hex_byte(state.identity.type_bits)},
                        {"version", state.identity.version_text}})
                << '\n';
    }
    // Comes after the output on purpose of order: with --json the document is complete on env.out,
    // with "accepted" false, even though the exit status says refused.
    if (identity != IdentityCheck::Accepted) {
        env.err << "detect: " << identity_refusal_text(identity) << '\n';
        return kExitRefused;
    }
    return kExitOk;
}

// Prints the controller's set, or saves it when an output file is named. Three outcomes are kept
// apart: a place that cannot be written, a Read that failed, and a save that failed after a good
// Read.
int read(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    // The output place is tested before the controller is touched, so a hopeless path ends the
    // command without a Read whose result would be lost. With no output file the refusal is empty
    // and the test passes.
    if (const std::string refusal = o.output.empty() ? "" : output_place_refusal(o.output);
        !refusal.empty()) {
        env.err << filled_text(text(TextId::CliCannotSaveSet), {{"why", refusal}}) << '\n';
        return kExitCannotCreate;
    }
    if (const int status = read_controller(session); status != kExitOk) {
        return status;
    }
    // A Read that could not be kept in the sets directory is only remarked on here, since the user
    // still gets the values. write is stricter and stops at that point, see require_set_kept
    // there.
    if (const std::string reason = set_not_kept(session); !reason.empty()) {
        env.err << filled_text(text(TextId::CliSetReadNotKept), {{"why", reason}}) << '\n';
    }
    const ParamSet set = param_set_from_form(session.state, session.form);
    if (o.output.empty()) {
        // Without an output file the set itself is the result: this is the same text that the save
        // below would put into the file.
        if (o.json) {
            env.out << param_set_json(set);
        } else {
            print_set_text(env, set);
        }
        return kExitOk;
    }
    std::string error;
    // The save can still fail although the place was tested above, as the Read lies in between.
    // Nothing has gone to env.out by then.
    if (!save_param_set_file(o.output, param_set_json(set), error)) {
        env.err << filled_text(text(TextId::CliCannotSaveSet), {{"why", error}}) << '\n';
        return kExitCannotCreate;
    }
    if (o.json) {
        print_json(env, Json{{"saved", o.output}, {"version", set.source.version_text}});
    }
    note(o, env,
         filled_text(text(TextId::CliSetSaved),
                     {{"version", set.source.version_text}, {"file", o.output}}));
    return kExitOk;
}

// Reads the controller, then shows the set in the form as Parametersatz laden would.
// held, when given, gets the controller's values as the Read showed them.
int read_and_show_set(const CliOptions& o, CliEnvironment& env, CliSession& session,
                      ParamSet* held = nullptr) {
    ParamSet set;
    // The file is checked before the controller is read, so a missing or refused file costs no
    // traffic on the port.
    if (const int status = load_set_file(o.file, env, set); status != kExitOk) {
        return status;
    }
    if (const int status = read_controller(session); status != kExitOk) {
        return status;
    }
    // Has to be taken before show_param_set puts the file's values into the same form. Taken
    // later, it would hold the file's values, and the dry run would compare the set with itself.
    if (held != nullptr) {
        *held = param_set_from_form(session.state, session.form);
    }
    // Needs the version word that the Read has just left in the state. Only a set that passes this
    // check is shown in the form; o.force is handed on to it.
    auto refusal = check_set_family(set, session.state.identity.version_word, o.force);
    if (!refusal) {
        refusal = show_param_set(session.state, session.form, set);
    }
    if (refusal) {
        // The hint about forcing is added only when the refusal names the field "controller"; a
        // refusal over another field is printed without it.
        env.err << o.file << ": " << refusal->text()
                << (refusal->field == "controller" ? text(TextId::CliForceWritesAnyway) : "")
                << '\n';
        return kExitRefused;
    }
    return kExitOk;
}

// Write's own start and checks, then what would change; nothing is sent to a cell.
int dry_run(const CliOptions& o, CliEnvironment& env, CliSession& session, const ParamSet& held) {
    // A copy made before begin_command, so that the report works on the cells of the Read whatever
    // the session records for the new command.
    const std::vector<CellRead> cells_read = session.outcome().cells_read;  // the Read's
    session.begin_command();
    ProgramState& state = session.state;
    if (!begin_controller_command(state, session.form,
                                  {.values_read = true, .adapter_checked = true})) {
        return session.status_since_command();
    }
    // The plan is worked out from the form, which by now shows the file's values. No plan means
    // that a value was refused, or another check failed, and the status comes from what was told.
    const std::optional<WritePlan> plan = plan_parameter_writes(state, session.form);
    if (!plan) {
        return session.status_since_command();
    }
    finish_status(state, kBlank);
    // Brings four things together: the controller's values before, the form's values now, the
    // cells as they were read and the cells the plan would write.
    const DryRunReport report =
        dry_run_report(held, param_set_from_form(state, session.form), cells_read, cells_of(*plan));
    if (o.json) {
        print_json(env, dry_run_json(report));
    } else {
        env.out << dry_run_text(report);
    }
    return kExitOk;
}

// Works in a fixed order: load the file, read the controller, show the set in the form, make sure
// the old set is kept, then either report or write. Each step returns its own status when it
// fails, so the write button is reached only after all of them succeeded.
int write(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    ParamSet held;
    if (const int status = read_and_show_set(o, env, session, &held); status != kExitOk) {
        return status;
    }
    // The controller's previous set must be kept before it may be overwritten. The check stands
    // ahead of the dry run as well, so a dry run ends with the same status here as the real write
    // would.
    if (const int status = require_set_kept(env, session, "write"); status != kExitOk) {
        return status;
    }
    if (o.dry_run) {
        return dry_run(o, env, session, held);
    }
    if (const int status = session.run_window_command(ids::kWriteButton); status != kExitOk) {
        // The box names the field as the window labels it; the set's key goes with it.
        const auto key = param_set_key_of_control(session.form.focused_item());
        // The key is looked up from the control that has the focus, which counts as the refused
        // field only when the failure is ValueRefused. After another failure, or with the focus on
        // a control that belongs to no set key, the extra line is left out.
        if (session.outcome().failure == Failure::ValueRefused && key) {
            env.err << filled_text(text(TextId::CliValueRefusedIs),
                                   {{"key", *key}, {"file", o.file}})
                    << '\n';
        }
        return status;
    }
    if (o.json) {
        print_json(env, Json{{"written", o.file}});
    }
    note(o, env, filled_text(text(TextId::CliWritten), {{"file", o.file}}));
    return kExitOk;
}

// Compares in one direction: the file is the expected side and the controller the actual one.
// Nothing is shown in the form, so the form still holds the Read's values when actual is taken.
int diff(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    ParamSet expected;
    if (const int status = load_set_file(o.file, env, expected); status != kExitOk) {
        return status;
    }
    if (const int status = read_controller(session); status != kExitOk) {
        return status;
    }
    const ParamSet actual = param_set_from_form(session.state, session.form);
    const auto differences = compare_param_sets(expected, actual);
    if (o.json) {
        Json list = Json::array();
        for (const SetDifference& d : differences) {
            // Both sides arrive as JSON text and are parsed, so they appear as values and not as
            // quoted text: a difference held as 5 is listed as the number 5, not as "5".
            list.push_back({{"field", d.field},
                            {"file", Json::parse(d.expected)},
                            {"controller", Json::parse(d.actual)}});
        }
        print_json(env, Json{{"equal", differences.empty()}, {"differences", list}});
    } else {
        for (const SetDifference& d : differences) {
            env.out << filled_text(text(TextId::CliDifference),
                                   {{"field", d.field},
                                    {"expected", shown_set_value(d.field, d.expected)},
                                    {"actual", shown_set_value(d.field, d.actual)}})
                    << '\n';
        }
    }
    // Differing is a result, not a failure: the list is complete on env.out and the status alone
    // tells a script that the two sides differ.
    return differences.empty() ? kExitOk : kExitDiffers;
}

std::string_view lock_state(bool locked) {
    return text(locked ? TextId::CliLocked : TextId::CliAllowed);
}

// The lock dialog as its user would work it: Lesen, the chosen boxes ticked or cleared,
// Schreiben, Ende.
int lock(const CliOptions& o, CliEnvironment& env, CliSession& session, bool locking) {
    if (const int status = read_controller(session); status != kExitOk) {
        return status;
    }
    // Queued before the command that opens the dialog, because the dialog is answered from the
    // queue. The script holds o and locking by reference, so it has to run while this call is
    // still active, which run_window_command below does.
    session.desktop.queue_dialog_script(ids::kLockDialog, [&](headless::HeadlessForm& dialog) {
        dialog.click(ids::kLockRead);
        // If writing is still disabled after the dialog's own read, the script leaves without
        // writing; lock.written then stays empty and the command ends as refused.
        if (!dialog.is_enabled(ids::kLockWrite)) {
            return;
        }
        for (auto [chosen, box] : {std::pair{o.rc_setup, ids::kLockRcSetup},
                                   std::pair{o.test_program, ids::kLockTestProgram}}) {
            // A click toggles the box, so it is clicked only when its state is not the wanted one.
            // Unlocking with rc_setup chosen and its box ticked: true differs from false, one
            // click clears it. A box already clear is left alone, and so is the box of a lock that
            // was not chosen, which keeps the state the dialog read.
            if (chosen && dialog.is_checked(box) != locking) {
                dialog.click(box);
            }
        }
        dialog.click(ids::kLockWrite);
    });
    const int status = session.run_window_command(ids::kMenuLockFunctions);
    const std::optional<uint8_t> written = session.outcome().lock.written;
    if (status != kExitOk || !written) {
        // A status from the window command takes precedence; kExitRefused stands in when the
        // command reported success but no byte was written.
        return status != kExitOk ? status : kExitRefused;
    }
    const uint8_t lock_byte = *written;
    if (o.json) {
        // Both locks are reported from the byte that was written, also the one the user did not
        // choose, since one byte carries the two.
        print_json(env, Json{{"rc_setup_locked", rc_setup_locked(lock_byte)},
                             {"test_program_locked", test_program_locked(lock_byte)}});
    } else {
        env.out << filled_text(text(TextId::CliRcSetupLock),
                               {{"state", lock_state(rc_setup_locked(lock_byte))}})
                << '\n'
                << filled_text(text(TextId::CliTestProgramLock),
                               {{"state", lock_state(test_program_locked(lock_byte))}})
                << '\n';
    }
    return kExitOk;
}

// With unlock_chosen below, gives lock the signature the command table needs by fixing its last
// argument.
int lock_chosen(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    return lock(o, env, session, true);
}

int unlock_chosen(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    return lock(o, env, session, false);
}

// lock and unlock change at least one of the two locks.
std::string lock_usage_problem(const CliOptions& o) {
    if (o.rc_setup || o.test_program) {
        return {};
    }
    return filled_text(text(TextId::CliLockNeedsChoice), {{"command", o.command}});
}

// --- Commands without the controller -----------------------------------------------------

Json optional_text(const std::optional<std::string>& text) {
    // An absent value becomes null, so the key is present in the JSON for every port.
    return text ? Json(*text) : Json(nullptr);
}

void print_port_text(CliEnvironment& env, const PortReport& r) {
    env.out << r.port << "  " << r.device
            << (r.from_ports_file ? text(TextId::CliFromPortsFile) : "") << ": ";
    // For a device that does not exist the line ends here; permission and holder are printed only
    // for one that does.
    if (!r.exists) {
        env.out << text(TextId::CliPortMissing) << '\n';
        return;
    }
    env.out << text(TextId::CliPortPresent);
    if (r.by_id) {
        env.out << ", " << *r.by_id;
    }
    if (r.usb) {
        env.out << filled_text(text(TextId::CliPortUsb), {{"usb", *r.usb}});
    }
    env.out << text(r.may_open ? TextId::CliPortMayOpen : TextId::CliPortNoPermission);
    env.out << (r.held_by ? filled_text(text(TextId::CliPortHeldBy), {{"holder", *r.held_by}})
                          : std::string(text(TextId::CliPortFree)))
            << '\n';
}

// Reads o.assign[0] and o.assign[1] unchecked: the caller must have made sure that both the port
// and the device were given.
int assign(const CliOptions& o, CliEnvironment& env) {
    std::string error;
    switch (assign_port(env.start_directory, o.assign[0], o.assign[1], error)) {
        case AssignResult::Done:
            note(o, env,
                 filled_text(text(TextId::CliPortAssigned),
                             {{"port", o.assign[0]}, {"device", o.assign[1]}}));
            return kExitOk;
        case AssignResult::BadArguments:
            env.err << kProgramPrefix << "ports --assign: " << error << '\n';
            return kExitUsage;
        case AssignResult::BadPortsFile:
            env.err << error << '\n';
            return kExitBadPortsFile;
        case AssignResult::NotWritable:
            env.err << filled_text(text(TextId::CliCannotWrite),
                                   {{"why", error}, {"file", ports_file_path(env.start_directory)}})
                    << '\n';
            return kExitCannotCreate;
    }
    // Reached only by a result outside the cases above.
    return kExitUsage;
}

}  // namespace

std::optional<std::string> chosen_port(const CliOptions& o, const CliEnvironment& env) {
    if (!o.port.empty()) {
        // A port given on the command line is final: if it is neither a numbered serial port nor
        // the name of a device, the answer is nothing, and the saved port is not tried in its
        // place.
        if (serial_port_number(o.port) != 0 || names_device_itself(o.port)) {
            return o.port;
        }
        return std::nullopt;
    }
    FileError refused;
    const std::optional<std::string> saved = saved_port_text(env.start_directory, refused);
    // A saved text that is no numbered port counts as no saved port. The saved port also goes
    // before the simulator's, so COM1 is used with --simulate only when none is saved.
    if (saved && serial_port_number(*saved) != 0) {
        return saved;
    }
    // A settings file that does not exist is normal and passes silently. Any other reading error
    // is told but does not end the search, so a simulated run can still go on.
    if (!refused.ok() && refused.kind != FileErrorKind::NotFound) {
        env.err << kProgramPrefix
                << filled_text(text(TextId::CliSettingsFileNotRead),
                               {{"why", refused.message},
                                {"file", settings_file_path(env.start_directory)}})
                << '\n';
    }
    if (o.simulate) {
        return kSimulatedPort;
    }
    return std::nullopt;
}

int check_ports_file_for_use(CliEnvironment& env) {
    // Gathers all problems and prints one line for each, so the user can mend the file in one go.
    const std::vector<std::string> problems = ports_file_problems(env.start_directory);
    for (const std::string& problem : problems) {
        env.err << problem << '\n';
    }
    return problems.empty() ? kExitOk : kExitBadPortsFile;
}

int run_ports(const CliOptions& o, CliEnvironment& env) {
    if (!o.assign.empty()) {
        return assign(o, env);
    }
    const std::vector<PortReport> reports = report_ports(env.start_directory, env.system);
    if (o.json) {
        Json list = Json::array();
        for (const PortReport& r : reports) {
            list.push_back({{"port", r.port},
                            {"device", r.device},
                            {"from_ports_file", r.from_ports_file},
                            {"exists", r.exists},
                            {"by_id", optional_text(r.by_id)},
                            {"usb", optional_text(r.usb)},
                            {"may_open", r.may_open},
                            {"held_by", optional_text(r.held_by)}});
        }
        print_json(env, Json{{"ports", list}});
    } else {
        for (const PortReport& r : reports) {
            print_port_text(env, r);
        }
    }
    // The list is printed first, whatever the state of vlsetup.ports; problems in that file then
    // go to env.err and decide the exit status.
    return check_ports_file_for_use(env);
}

int run_sets(const CliOptions& o, CliEnvironment& env) {
    if (env.sets_directory.empty()) {
        env.err << kProgramPrefix << text(TextId::CliNoSetsDirectory) << '\n';
        return kExitNoInput;
    }
    const std::vector<KeptSet> sets = list_kept_sets(env.sets_directory);
    if (o.json) {
        Json list = Json::array();
        for (const KeptSet& kept : sets) {
            // A file that cannot be read as a set stays in the list, with null as its version.
            list.push_back(
                {{"file", kept.path},
                 {"version", kept.readable ? Json(kept.source.version_text) : Json(nullptr)}});
        }
        print_json(env, Json{{"directory", env.sets_directory}, {"sets", list}});
    } else {
        for (const KeptSet& kept : sets) {
            env.out << kept.path << (kept.readable ? "" : text(TextId::CliNotAReadableSet)) << '\n';
        }
    }
    // Why each file that is no set was passed over, one line each beside the list.
    for (const KeptSet& kept : sets) {
        if (!kept.readable) {
            env.err << filled_text(text(TextId::CliSetSkipped),
                                   {{"why", kept.refusal}, {"file", kept.path}})
                    << '\n';
        }
    }
    // The count includes the files that were marked as not readable: three files of which one is
    // unreadable are counted as 3.
    note(o, env,
         filled_text(text(TextId::CliSetsCount),
                     {{"count", std::to_string(sets.size())}, {"directory", env.sets_directory}}));
    return kExitOk;
}

namespace {

// Each row sets exactly one of the two handlers; the other stays nullptr, and run_session_command
// relies on that to tell which commands need a session. A new command needs a row here to be found
// at all.
constexpr CliCommand kCliCommands[] = {
    {.name = "ports", .without_controller = run_ports},
    {.name = "sets", .without_controller = run_sets},
    {.name = "detect", .on_session = detect},
    {.name = "read", .on_session = read},
    {.name = "write", .on_session = write},
    {.name = "diff", .on_session = diff},
    {.name = "lock", .on_session = lock_chosen, .usage_problem = lock_usage_problem},
    {.name = "unlock", .on_session = unlock_chosen, .usage_problem = lock_usage_problem},
    {.name = "info", .on_session = run_info},
    {.name = "update", .on_session = run_update},
    {.name = "measure", .on_session = run_measure},
};

}  // namespace

// Matches the whole name, including case. The pointer leads into the constant table, so it stays
// valid for the whole run and must not be freed.
const CliCommand* find_cli_command(std::string_view name) {
    for (const CliCommand& command : kCliCommands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

int run_session_command(const CliOptions& o, CliEnvironment& env, CliSession& session) {
    const CliCommand* command = find_cli_command(o.command);
    // A name without a row and a command that runs without the controller, such as "ports", are
    // answered alike here: as a usage error.
    if (command == nullptr || command->on_session == nullptr) {
        env.err << kProgramPrefix
                << filled_text(text(TextId::CliUnknownCommandName), {{"command", o.command}})
                << '\n';
        return kExitUsage;
    }
    // A long Read or Write (behind a USB adapter) shows its cells on the progress line.
    CellProgressLine cells(env.err, session.state.clock, env.err_is_terminal || o.progress,
                           o.quiet);
    // The observer is a local object, so the pointer is valid only during the handler's call; it
    // is cleared again before this function returns, or the session's state would point at a
    // destroyed object.
    session.state.observers.cells = &cells;
    const int status = command->on_session(o, env, session);
    session.state.observers.cells = nullptr;
    return status;
}

}  // namespace vl::cli
