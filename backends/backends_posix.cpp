// The Linux backends: termios serial ports mapped through vlsetup.ports, the monotonic clock, and
// the port inventory over /dev, /sys and /proc.

#include "backends/backends.h"
#include "posix/monotonic_tick_clock.h"
#include "posix/port_inventory.h"
#include "posix/posix_serial_device.h"

namespace vl {

SystemBackends make_backends(const std::string& start_directory, FrontEnd front_end,
                             const posix::SystemPaths& system_paths) {
    // The ports file belongs to the start directory, whatever directory is current later.
    auto serial = std::make_unique<posix::PosixSerialDevice>(start_directory);
    serial->accept_device_paths(front_end == FrontEnd::CommandLine);
    SystemBackends backends;
    backends.serial = std::move(serial);
    backends.clock = std::make_unique<posix::MonotonicTickClock>();
    backends.port_inventory =
        std::make_unique<posix::PosixPortInventory>(start_directory, system_paths);
    return backends;
}

bool trace_serial_into(SystemBackends& backends, std::FILE* file) {
    auto* serial = dynamic_cast<posix::PosixSerialDevice*>(backends.serial.get());
    if (serial == nullptr) {
        return false;
    }
    serial->trace_into(file);
    return true;
}

}  // namespace vl
