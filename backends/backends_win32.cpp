// The Windows backends: \\.\COMn through the COMM API and the performance-counter clock. Windows
// names its COM ports itself, so there is no ports file and no port inventory here.

#include "backends/backends.h"
#include "win32/parallel_port.h"
#include "win32/qpc_tick_clock.h"
#include "win32/win32_serial_device.h"

namespace vl {
namespace {

// The performance-counter tick with the fine timer period held for the whole run: a command
// line run is one job from start to end.
class JobClock : public win32::QpcTickClock {
  private:
    win32::FineTimerPeriod fine_period_;
};

}  // namespace

SystemBackends make_backends(const std::string& start_directory, FrontEnd front_end,
                             const posix::SystemPaths& system_paths) {
    // No ports file and no device tree on Windows: COMn is the system's own name.
    static_cast<void>(start_directory);
    static_cast<void>(system_paths);
    auto serial = std::make_unique<win32::Win32SerialDevice>();
    const bool command_line = front_end == FrontEnd::CommandLine;
    serial->accept_device_paths(command_line);
    SystemBackends backends;
    backends.serial = std::move(serial);
    if (command_line) {
        backends.clock = std::make_unique<JobClock>();
    } else {
        backends.clock = std::make_unique<win32::QpcTickClock>();
    }
    backends.parallel_port_usable = win32::parallel_port_driver_present();
    return backends;
}

// The COM port's trace goes to stderr only (VLSETUP_DEBUG); it is not yet written to a file.
bool trace_serial_into(SystemBackends& backends, std::FILE* file) {
    static_cast<void>(backends);
    static_cast<void>(file);
    return false;
}

}  // namespace vl
