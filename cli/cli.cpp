#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>

#include "backends/backends.h"
#include "cli/cli_commands.h"
#include "cli/cli_output.h"
#include "cli/exit_status.h"
#include "cli/system_port.h"
#include "core/filled_text.h"
#include "core/lang_flag.h"
#include "core/program_version.h"
#include "resources/texts.h"
#include "sim/kept_controller.h"
#include "sim/simulator.h"

namespace vl::cli {
namespace {

// The longest measurement --seconds asks for: a day, far beyond any motor run, and small enough
// that counting its windows cannot overflow.
constexpr int kLongestMeasurementSeconds = 86'400;

std::string help_text(TextId id) {
    return std::string(text(id));
}

// A wrong command line: what is wrong, and where to read more; the status 64.
int usage_error(CliEnvironment& env, const std::string& what) {
    env.err << kProgramPrefix << what << '\n' << text(TextId::CliRunWithHelp) << '\n';
    return kExitUsage;
}

// What a failed parse tells the user. A first word that is no command is named as such: CLI11
// would only say that a command is required.
std::string parse_failure_text(const CLI::App& app, const CLI::ParseError& error) {
    const std::vector<std::string> rest = app.remaining();
    if (app.get_subcommands().empty() && !rest.empty() && !rest.front().starts_with('-')) {
        return filled_text(text(TextId::CliUnknownCommand), {{"command", rest.front()}});
    }
    return error.what();
}

void add_global_options(CLI::App& app, CliOptions& o) {
    app.add_option("--port", o.port, help_text(TextId::CliOptionPort));
    app.add_flag("--simulate", o.simulate, help_text(TextId::CliOptionSimulate));
    app.add_flag("--simulate-reset", o.simulate_reset, help_text(TextId::CliOptionSimulateReset));
    app.add_flag("--json", o.json, help_text(TextId::CliOptionJson));
    app.add_flag("--quiet", o.quiet, help_text(TextId::CliOptionQuiet));
    app.add_option("--log", o.log, help_text(TextId::CliOptionLog))->type_name("FILE");
    app.add_flag("--progress", o.progress, help_text(TextId::CliOptionProgress));
    app.add_option("--lang", o.lang, help_text(TextId::CliOptionLang))->type_name("de|en");
}

// Each command with its own options; the name of the one given ends up in o.command.
void add_commands(CLI::App& app, CliOptions& o) {
    CLI::App* ports = app.add_subcommand("ports", help_text(TextId::CliCommandPorts));
    ports->add_option("--assign", o.assign, help_text(TextId::CliOptionAssign))
        ->expected(2)
        ->type_name("COMn DEVICE");
    app.add_subcommand("detect", help_text(TextId::CliCommandDetect));
    CLI::App* read = app.add_subcommand("read", help_text(TextId::CliCommandRead));
    read->add_option("-o,--output", o.output, help_text(TextId::CliOptionOutput));
    CLI::App* write = app.add_subcommand("write", help_text(TextId::CliCommandWrite));
    write->add_option("FILE", o.file, help_text(TextId::CliArgumentSet))->required();
    write->add_flag("--dry-run", o.dry_run, help_text(TextId::CliOptionDryRun));
    write->add_flag("--force", o.force, help_text(TextId::CliOptionForce));
    CLI::App* diff = app.add_subcommand("diff", help_text(TextId::CliCommandDiff));
    diff->add_option("FILE", o.file, help_text(TextId::CliArgumentSet))->required();
    for (const char* name : {"lock", "unlock"}) {
        CLI::App* lock = app.add_subcommand(
            name, filled_text(text(TextId::CliCommandLock), {{"command", name}}));
        lock->add_flag("--rc-setup", o.rc_setup, help_text(TextId::CliOptionRcSetup));
        lock->add_flag("--test-program", o.test_program, help_text(TextId::CliOptionTestProgram));
    }
    app.add_subcommand("sets", help_text(TextId::CliCommandSets));
    app.add_subcommand("info", help_text(TextId::CliCommandInfo));
    CLI::App* update = app.add_subcommand("update", help_text(TextId::CliCommandUpdate));
    update->add_option("FILE", o.file, help_text(TextId::CliArgumentUpdateFile))->required();
    update->add_flag("--yes", o.yes, help_text(TextId::CliOptionYes));
    update->add_flag("--dry-run", o.dry_run, help_text(TextId::CliOptionUpdateDryRun));
    CLI::App* measure = app.add_subcommand("measure", help_text(TextId::CliCommandMeasure));
    measure->add_option("--seconds", o.seconds, help_text(TextId::CliOptionSeconds))
        ->check(CLI::Range(1, kLongestMeasurementSeconds));
    measure->add_option("--csv", o.csv, help_text(TextId::CliOptionCsv));
    for (CLI::App* command : app.get_subcommands({})) {
        command->fallthrough();
        command->footer(std::string(exit_code_table()));
    }
}

// The port and clock of the run: the ones given by the caller, the simulator, or the real ones;
// beside them always the system's port inventory and facts, which tell why a port does not open
// as the window tells it.
struct Backend {
    std::unique_ptr<sim::Simulator> simulator;
    SystemBackends system;
    std::unique_ptr<sim::KeptControllerFile> kept;  // the simulator's state between runs
    SerialDevice* serial = nullptr;
    TickClock* clock = nullptr;
};

Backend make_backend(const CliOptions& o, const CliEnvironment& env) {
    Backend backend;
    backend.system = make_backends(env.start_directory, FrontEnd::CommandLine, env.system);
    if (env.serial != nullptr && env.clock != nullptr) {
        backend.serial = env.serial;
        backend.clock = env.clock;
    } else if (o.simulate) {
        sim::SimOptions options;
        options.real_time = env.simulate_in_real_time;
        options.record_trace = false;  // nobody reads the line events of a command line run
        backend.kept = std::make_unique<sim::KeptControllerFile>(env.kept_simulator);
        if (backend.kept->load(options, o.simulate_reset) == sim::KeptStart::Damaged) {
            env.err << kProgramPrefix
                    << filled_text(text(TextId::CliKeptSimulatorDamaged),
                                   {{"file", env.kept_simulator}})
                    << '\n';
        }
        backend.simulator = std::make_unique<sim::Simulator>(options);
        backend.kept->restore_flash(backend.simulator->controller());
        backend.serial = &backend.simulator->serial();
        backend.clock = &backend.simulator->clock();
    } else {
        backend.serial = backend.system.serial.get();
        backend.clock = backend.system.clock.get();
    }
    return backend;
}

int run_controller_command(const CliOptions& o, CliEnvironment& env) {
    const std::optional<std::string> port = chosen_port(o, env);
    if (!port) {
        return usage_error(env, std::string(text(TextId::CliNoUsablePort)));
    }
    // A COM name on the real ports goes through vlsetup.ports: a file the program would read
    // only in part could send the commands to another device than the one meant.
    if (!o.simulate && !names_device_itself(*port)) {
        if (const int status = check_ports_file_for_use(env); status != kExitOk) {
            return status;
        }
    }
    Backend backend = make_backend(o, env);
    std::optional<SerialTraceFile> trace;
    if (!o.log.empty()) {
        if (backend.simulator || !backend.system.serial) {
            env.err << kProgramPrefix
                    << filled_text(text(TextId::CliLogOnSimulator), {{"file", o.log}}) << '\n';
            return kExitCannotCreate;
        }
        trace.emplace(backend.system, o.log);
        if (!trace->failure().empty()) {
            env.err << kProgramPrefix
                    << filled_text(text(TextId::CliLogFailed),
                                   {{"why", trace->failure()}, {"file", o.log}})
                    << '\n';
            return kExitCannotCreate;
        }
    }
    CliSession session(*backend.serial, *backend.clock, env.err, env.start_directory,
                       env.sets_directory);
    wire_backends(session.state, backend.system);
    session.desktop.set_parallel_port_usable(backend.system.parallel_port_usable);
    session.desktop.set_colour(env.colour);
    session.choose_port(*port);
    const int status = run_session_command(o, env, session);
    if (backend.kept) {
        if (const std::string failure = backend.kept->save(backend.simulator->controller());
            !failure.empty()) {
            env.err << kProgramPrefix
                    << filled_text(text(TextId::CliKeptSimulatorNotSaved), {{"why", failure}})
                    << '\n';
        }
    }
    return status;
}

// The language the command line asks for, and what was passed over in finding it.
LanguageStart language_of_run(const std::vector<std::string>& args, const CliEnvironment& env) {
    const std::optional<std::string> flag = lang_flag(args);
    if (env.language_at_start != nullptr) {
        return env.language_at_start(flag);
    }
    return flag ? vl::language_at_start(flag) : LanguageStart{};
}

// The command line, parsed and run in the language of the run.
int run_parsed(const std::vector<std::string>& args, CliEnvironment& env,
               const std::vector<std::string>& language_notes) {
    CliOptions o;
    CLI::App app{help_text(TextId::CliDescription), "vlsetup-cli"};
    app.footer(std::string(exit_code_table()));
    app.require_subcommand(1);
    app.set_version_flag("--version", version_line("vlsetup-cli"));
    add_global_options(app, o);
    add_commands(app, o);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {  // --help and --version end the parse this way
            static_cast<void>(app.exit(error, env.out, env.err));
            return kExitOk;
        }
        return usage_error(env, parse_failure_text(app, error));
    }
    for (const std::string& language_note : language_notes) {
        note(o, env, std::string(kProgramPrefix) + language_note);
    }
    o.command = app.get_subcommands().front()->get_name();
    // An empty --port names no port; taking the saved one instead could reach another device.
    if (app.count("--port") > 0 && o.port.empty()) {
        return usage_error(env, std::string(text(TextId::CliEmptyPort)));
    }
    o.simulate = o.simulate || o.simulate_reset;
    const CliCommand* command = find_cli_command(o.command);
    if (command == nullptr) {
        // Not reached: CLI11 knows every command of the table.
        return usage_error(
            env, filled_text(text(TextId::CliUnknownCommandName), {{"command", o.command}}));
    }
    if (command->usage_problem != nullptr) {
        if (const std::string problem = command->usage_problem(o); !problem.empty()) {
            return usage_error(env, problem);
        }
    }
    if (command->without_controller != nullptr) {
        return command->without_controller(o, env);
    }
    return run_controller_command(o, env);
}

}  // namespace

bool colour_wanted(bool err_is_terminal, const char* no_color) {
    return err_is_terminal && (no_color == nullptr || no_color[0] == '\0');
}

int run_cli(const std::vector<std::string>& args, CliEnvironment& env) {
    const LanguageStart start = language_of_run(args, env);
    if (!start.refusal.empty()) {
        return usage_error(env, start.refusal);
    }
    const LanguageScope language(start.language);
    return run_parsed(args, env, start.notes);
}

}  // namespace vl::cli
