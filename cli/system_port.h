#pragma once
// What the command line knows of the system it runs on beyond its backends (backends/): which
// port names name a device themselves, and what the console needs before the program writes to
// it (system_port_posix.cpp, system_port_win32.cpp).

#include <string>

namespace vl::cli {

// True when a name given with --port names the device itself rather than COM1 to COM8: a path
// on Linux, COM9 and up or \\.\ on Windows. Such a name goes past the ports file.
bool names_device_itself(const std::string& port);

// Sets the console up for the program's UTF-8 texts (Windows: its output code page).
void prepare_console();

// Lets a signal that ends the run (Ctrl-C, kill, a closed terminal) first put the serial port
// back as the run found it: its line settings and modem lines.
void restore_port_on_signals();

}  // namespace vl::cli
