#pragma once
// The system's own implementations of the platform interfaces, made in one place for every front
// end (the Qt window, the native window, the command line): the serial port that opens COM1 to
// COM8, the tick clock, the port inventory that tells why a port does not open, and the facts
// the desktop reports about the system. backends_posix.cpp and backends_win32.cpp make them; a
// front end that runs on the simulator takes its port and clock instead and keeps the rest.

#include <cstdio>
#include <memory>
#include <string>

#include "core/program_state.h"
#include "platform/port_inventory.h"
#include "platform/serial_device.h"
#include "platform/tick_clock.h"
#include "posix/port_inventory.h"

namespace vl {

enum class FrontEnd {
    Window,       // COM1 to COM8 only; the clock's fine timing is taken per job
    CommandLine,  // also a device named by its path; the whole run is one job
};

struct SystemBackends {
    std::unique_ptr<SerialDevice> serial;
    std::unique_ptr<TickClock> clock;
    // Nothing where the system tells nothing about its ports beyond their names.
    std::unique_ptr<PortInventory> port_inventory;
    // Whether the old parallel-port access could be had (never on Linux).
    bool parallel_port_usable = false;
};

// The backends for a front end whose ports file (where the system has one) lies in
// start_directory. system_paths: where Linux shows its devices (tests give a tree of their own);
// other systems ignore it.
SystemBackends make_backends(const std::string& start_directory, FrontEnd front_end,
                             const posix::SystemPaths& system_paths = {});

// Writes the serial port's trace (each open, close and failure, as VLSETUP_DEBUG shows it) into
// file as well; false where the system's serial port keeps no such trace.
bool trace_serial_into(SystemBackends& backends, std::FILE* file);

// The file the serial port's trace is written into for a user to send (--log FILE): opened
// afresh, and let go of by the port before it is closed. A link or anything but a regular file
// in its place is left alone.
class SerialTraceFile {
  public:
    SerialTraceFile(SystemBackends& backends, const std::string& path);
    ~SerialTraceFile();
    SerialTraceFile(const SerialTraceFile&) = delete;
    SerialTraceFile& operator=(const SerialTraceFile&) = delete;

    // Why the trace cannot be written there; "" when it is.
    const std::string& failure() const { return failure_; }

  private:
    SystemBackends& backends_;
    std::FILE* file_ = nullptr;
    std::string failure_;
};

// Gives the state what the backends know beyond its port and clock: the port inventory.
void wire_backends(ProgramState& state, const SystemBackends& backends);

}  // namespace vl
