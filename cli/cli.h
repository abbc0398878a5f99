#pragma once
// vlsetup-cli: every job of the setup program without a window. run_cli is the whole program
// (main only wires the process's streams and directories in), so tests run it in-process.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/language_setting.h"
#include "cli/port_report.h"
#include "platform/serial_device.h"
#include "platform/tick_clock.h"

namespace vl::cli {

struct CliEnvironment {
    std::ostream& out;  // data only: one JSON document (--json) or readable text
    std::ostream& err;  // message boxes, notes and progress
    bool err_is_terminal = false;
    // Refusals and warnings in colour on the error output (see colour_wanted).
    bool colour = false;
    std::string start_directory;  // vlsetup.cfg and vlsetup.ports
    std::string sets_directory;   // the sets every successful Read keeps; empty keeps none
    // Where --simulate keeps its controller between runs (sim/kept_controller.h); empty keeps
    // none, and every run starts with a fresh one.
    std::string kept_simulator{};
    // --simulate in real time, as a user runs it; tests run the same simulator in virtual time.
    bool simulate_in_real_time = true;
    // The port and clock to run on in place of the ones the command line chooses (tests).
    SerialDevice* serial = nullptr;
    TickClock* clock = nullptr;
    posix::SystemPaths system{};
    // How the run finds its language when --lang does not say: main passes vl::language_at_start
    // (VLSETUP_LANG, then the saved choice). Left out (tests), a run without --lang is German.
    LanguageStart (*language_at_start)(const std::optional<std::string>& lang_flag) = nullptr;
};

// Colour only on a terminal, and never when the environment's NO_COLOR is set to anything but
// "" (no_color: its value, nullptr when unset).
bool colour_wanted(bool err_is_terminal, const char* no_color);

// Runs one command line (without the program name) in the language it asks for; returns the
// exit status. An unknown --lang is a usage error before anything else is looked at.
int run_cli(const std::vector<std::string>& args, CliEnvironment& env);

}  // namespace vl::cli
