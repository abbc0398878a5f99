#pragma once
// The commands of vlsetup-cli, each given the parsed command line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_session.h"

namespace vl::cli {

struct CliOptions {
    std::string port;
    bool simulate = false;
    bool simulate_reset = false;  // the simulated controller starts afresh (implies simulate)
    std::string log;              // --log: the serial port's trace also goes into this file
    bool json = false;
    bool quiet = false;
    bool progress = false;
    std::string lang;  // --lang, taken before the parse (the run's language is set by then)
    std::string command;
    std::vector<std::string> assign;  // ports --assign COMn DEVICE
    std::string output;               // read -o
    std::string file;                 // write, diff, update
    bool dry_run = false;
    bool yes = false;  // update: the confirmation
    int seconds = 0;   // measure: 0 runs until the motor stops
    std::string csv;   // measure --csv: the file the run's windows are saved to
    bool force = false;
    bool rc_setup = false;
    bool test_program = false;
};

// The port of the command line, else the serial port vlsetup.cfg names (read only, never
// created), else COM1 on the simulator; nothing when none is known.
std::optional<std::string> chosen_port(const CliOptions& o, const CliEnvironment& env);

// 0 when the start directory's vlsetup.ports is missing or read whole; else its problems are
// told on stderr and the status is 78.
int check_ports_file_for_use(CliEnvironment& env);

int run_ports(const CliOptions& o, CliEnvironment& env);
int run_sets(const CliOptions& o, CliEnvironment& env);
// The tools: info, update and measure (tool_commands.cpp).
int run_info(const CliOptions& o, CliEnvironment& env, CliSession& session);
int run_update(const CliOptions& o, CliEnvironment& env, CliSession& session);
int run_measure(const CliOptions& o, CliEnvironment& env, CliSession& session);

// One command of vlsetup-cli, one row each: its name and how it runs, either without the
// controller or on a session over the chosen port; and what its options lack, asked before
// anything else (nullptr: nothing to ask).
struct CliCommand {
    std::string_view name;
    int (*without_controller)(const CliOptions&, CliEnvironment&) = nullptr;
    int (*on_session)(const CliOptions&, CliEnvironment&, CliSession&) = nullptr;
    // Empty when the options are complete, else what to tell the user.
    std::string (*usage_problem)(const CliOptions&) = nullptr;
};

// The row of the command name; nullptr when there is none.
const CliCommand* find_cli_command(std::string_view name);

// detect, read, write, diff, lock, unlock, info, update and measure on the session's port.
int run_session_command(const CliOptions& o, CliEnvironment& env, CliSession& session);

}  // namespace vl::cli
