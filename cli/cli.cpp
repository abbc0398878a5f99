#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>

#include "backends/backends.h"
#include "cli/cli_commands.h"
#include "cli/exit_status.h"
#include "cli/system_port.h"
#include "core/program_version.h"
#include "sim/kept_controller.h"
#include "sim/simulator.h"

namespace vl::cli {
namespace {

constexpr const char* kDescription =
    "vlsetup-cli: sets up the Varlo-Tork4 speed controller through its adapter, without a window.";

// The longest measurement --seconds asks for: a day, far beyond any motor run, and small enough
// that counting its windows cannot overflow.
constexpr int kLongestMeasurementSeconds = 86'400;

// A wrong command line: what is wrong, and where to read more; the status 64.
int usage_error(CliEnvironment& env, const std::string& what) {
    env.err << "vlsetup-cli: " << what << "\nRun with --help for more information.\n";
    return kExitUsage;
}

// What a failed parse tells the user. A first word that is no command is named as such: CLI11
// would only say that a command is required.
std::string parse_failure_text(const CLI::App& app, const CLI::ParseError& error) {
    const std::vector<std::string> rest = app.remaining();
    if (app.get_subcommands().empty() && !rest.empty() && !rest.front().starts_with('-')) {
        return "unknown command '" + rest.front() + "'";
    }
    return error.what();
}

void add_global_options(CLI::App& app, CliOptions& o) {
    app.add_option("--port", o.port,
                   "COM1 to COM8 (mapped by vlsetup.ports) or a device path; default: the port "
                   "in vlsetup.cfg");
    app.add_flag("--simulate", o.simulate,
                 "use the built-in simulated adapter and controller, which keeps its cells, locks "
                 "and flash from one run to the next");
    app.add_flag("--simulate-reset", o.simulate_reset,
                 "start the simulated controller afresh (implies --simulate)");
    app.add_flag("--json", o.json, "data on stdout as one JSON document");
    app.add_flag("--quiet", o.quiet, "no notes on stderr (message boxes still show)");
    app.add_option("--log", o.log,
                   "also write the serial port's trace (each open, close and failure, as "
                   "VLSETUP_DEBUG=1 shows it) into this file, for a bug report")
        ->type_name("FILE");
    app.add_flag("--progress", o.progress,
                 "show progress as a bar even when stderr is no terminal");
}

// Each command with its own options; the name of the one given ends up in o.command.
void add_commands(CLI::App& app, CliOptions& o) {
    CLI::App* ports = app.add_subcommand(
        "ports", "COM1 to COM8: device, existence, by-id name, USB adapter, access, holder");
    ports->add_option("--assign", o.assign, "map a port to a device in vlsetup.ports")
        ->expected(2)
        ->type_name("COMn DEVICE");
    app.add_subcommand("detect", "is the adapter there, and which controller answers");
    CLI::App* read = app.add_subcommand("read", "read the controller's parameter set");
    read->add_option("-o,--output", o.output, "save the set to this file");
    CLI::App* write =
        app.add_subcommand("write", "write a parameter set through the checks of Schreiben");
    write->add_option("FILE", o.file, "the parameter set")->required();
    write->add_flag(
        "--dry-run", o.dry_run,
        "show each value that would change, old -> new, with its cells and bytes; send none");
    write->add_flag("--force", o.force, "accept a set read from another controller family");
    CLI::App* diff =
        app.add_subcommand("diff", "the controller against a set; exit 0 equal, 1 different");
    diff->add_option("FILE", o.file, "the parameter set")->required();
    for (const char* name : {"lock", "unlock"}) {
        CLI::App* lock = app.add_subcommand(
            name, std::string(name) + " setting up with the transmitter and/or the test program");
        lock->add_flag("--rc-setup", o.rc_setup, "setting up with the transmitter");
        lock->add_flag("--test-program", o.test_program, "the controller's test program");
    }
    app.add_subcommand("sets", "the sets every successful Read has kept");
    app.add_subcommand("info", "the chip's signature, lock bits and fuses (SPI link only)");
    CLI::App* update = app.add_subcommand("update", "program the controller's firmware");
    update->add_option("FILE", o.file, "the update file (.upd)")->required();
    update->add_flag("--yes", o.yes, "confirm the update (without it nothing is programmed)");
    update->add_flag("--dry-run", o.dry_run, "check the file against the controller; program none");
    CLI::App* measure = app.add_subcommand(
        "measure", "run the motor and measure its speed, one line per 2-second window");
    measure
        ->add_option("--seconds", o.seconds,
                     "stop after the windows that cover this many seconds (default: until the "
                     "motor stops)")
        ->check(CLI::Range(1, kLongestMeasurementSeconds));
    measure->add_option("--csv", o.csv,
                        "also save the windows to this CSV file, as the dialog's \"Messung "
                        "speichern...\" does");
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
            env.err << "vlsetup-cli: " << env.kept_simulator
                    << " holds no simulated controller; it starts afresh\n";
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
        return usage_error(env, "no usable port: give --port COM1 to COM8 or a device path");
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
            env.err << "vlsetup-cli: --log " << o.log
                    << ": the simulated port keeps no trace; --log is for a real port\n";
            return kExitCannotCreate;
        }
        trace.emplace(backend.system, o.log);
        if (!trace->failure().empty()) {
            env.err << "vlsetup-cli: --log " << o.log << ": " << trace->failure() << '\n';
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
            env.err << "vlsetup-cli: the simulated controller is not kept for the next run: "
                    << failure << "\n";
        }
    }
    return status;
}

}  // namespace

bool colour_wanted(bool err_is_terminal, const char* no_color) {
    return err_is_terminal && (no_color == nullptr || no_color[0] == '\0');
}

int run_cli(const std::vector<std::string>& args, CliEnvironment& env) {
    CliOptions o;
    CLI::App app{kDescription, "vlsetup-cli"};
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
    o.command = app.get_subcommands().front()->get_name();
    // An empty --port names no port; taking the saved one instead could reach another device.
    if (app.count("--port") > 0 && o.port.empty()) {
        return usage_error(env, "--port: an empty name; give COM1 to COM8 or a device path");
    }
    o.simulate = o.simulate || o.simulate_reset;
    const CliCommand* command = find_cli_command(o.command);
    if (command == nullptr) {
        return usage_error(env, "unknown command " + o.command);  // not reached: CLI11 knows them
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

}  // namespace vl::cli
