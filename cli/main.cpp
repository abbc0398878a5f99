// vlsetup-cli: the setup program's jobs from the command line, for scripts and for machines
// without a display. See run_cli for the program; main wires in the process's streams and
// directories.

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/kept_sets.h"
#include "app/shell.h"
#include "cli/cli.h"
#include "cli/system_port.h"
#include "platform/program_arguments.h"
#include "platform/user_environment.h"
#include "sim/kept_controller.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = vl::program_arguments(argc, argv);
    vl::cli::prepare_console();
    vl::cli::restore_port_on_signals();
    vl::cli::CliEnvironment env{.out = std::cout,
                                .err = std::cerr,
                                .err_is_terminal = vl::is_terminal(vl::StandardStream::Error),
                                .start_directory = vl::find_start_directory(),
                                .sets_directory = vl::default_sets_directory(),
                                .kept_simulator = vl::sim::default_kept_controller_path(),
                                .language_at_start = vl::language_at_start};
    const int status = vl::cli::run_cli(args, env);
    std::cout.flush();
    return status;
}
