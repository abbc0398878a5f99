#pragma once
// The real serial port and clock of the system the command line runs on, and what the console
// needs before the program writes to it: the one place of the command line that knows which
// system that is (system_port_posix.cpp, system_port_win32.cpp).

#include <memory>
#include <string>

#include "platform/serial_device.h"
#include "platform/tick_clock.h"

namespace vl::cli {

struct SystemPort {
    std::unique_ptr<SerialDevice> serial;
    std::unique_ptr<TickClock> clock;
};

// The port takes COM1 to COM8 and whatever device the user names on the command line; the
// clock keeps the millisecond pauses of the protocol for as long as it lives.
SystemPort make_system_port(const std::string& start_directory);

// True when a name given with --port names the device itself rather than COM1 to COM8: a path
// on Linux, COM9 and up or \\.\ on Windows. Such a name goes past the ports file.
bool names_device_itself(const std::string& port);

// Sets the console up for the program's UTF-8 texts (Windows: its output code page).
void prepare_console();

// Whether the old parallel-port access could be had (never on Linux).
bool parallel_port_usable();

}  // namespace vl::cli
