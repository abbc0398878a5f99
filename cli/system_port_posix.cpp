#include "cli/system_port.h"
#include "posix/monotonic_tick_clock.h"
#include "posix/port_map.h"
#include "posix/posix_serial_device.h"

namespace vl::cli {

SystemPort make_system_port(const std::string& start_directory) {
    auto serial = std::make_unique<posix::PosixSerialDevice>(start_directory);
    serial->accept_device_paths(true);
    return {std::move(serial), std::make_unique<posix::MonotonicTickClock>()};
}

bool names_device_itself(const std::string& port) {
    return posix::is_device_path(port);
}

void prepare_console() {
    // A Linux terminal shows UTF-8 as it comes.
}

bool parallel_port_usable() {
    return false;
}

}  // namespace vl::cli
