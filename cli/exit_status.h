#pragma once
// The exit status of vlsetup-cli: one code of sysexits.h per kind of failure, so that a script
// can tell a missing adapter from a refused value. A refusal is never 0.

#include <sysexits.h>
#include <string_view>

#include "core/command_outcome.h"
#include "platform/serial_device.h"

namespace vl::cli {

inline constexpr int kExitOk = EX_OK;                   // 0
inline constexpr int kExitDiffers = 1;                  // diff: controller and set differ
inline constexpr int kExitUsage = EX_USAGE;             // 64 bad command line
inline constexpr int kExitRefused = EX_DATAERR;         // 65 value refused or malformed file
inline constexpr int kExitNoInput = EX_NOINPUT;         // 66 input file missing
inline constexpr int kExitNoDevice = EX_UNAVAILABLE;    // 69 no adapter or no controller
inline constexpr int kExitCannotCreate = EX_CANTCREAT;  // 73 output not writable
inline constexpr int kExitPortIo = EX_IOERR;            // 74 I/O error on the port
inline constexpr int kExitPortBusy = EX_TEMPFAIL;       // 75 port held by another program
inline constexpr int kExitWrongAnswer = EX_PROTOCOL;    // 76 controller answered wrongly
inline constexpr int kExitNoPermission = EX_NOPERM;     // 77 no permission for the port
inline constexpr int kExitBadPortsFile = EX_CONFIG;     // 78 bad vlsetup.ports
// A run stopped by a signal ends as a shell tells it: 128 and the signal's number, 130 for the
// SIGINT of Ctrl-C.
inline constexpr int kExitSignalBase = 128;
inline constexpr int kExitInterrupted = kExitSignalBase + 2;

// The table for --help and the README, one code a line.
std::string_view exit_code_table();

// The status a port that could not be used calls for, from the reason the port kept: no rights
// 77, held elsewhere 75, no such device 69, anything else 74.
int port_failure_status(const SerialError& error);

// The status of a command's outcome: 0 without a failure, else the code of its kind of failure
// (the port's own failures by their reason).
int exit_status_of(const CommandOutcome& outcome);

}  // namespace vl::cli
