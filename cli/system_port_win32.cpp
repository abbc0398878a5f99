#include "cli/system_port.h"
#include "win32/console.h"
#include "win32/parallel_port.h"
#include "win32/qpc_tick_clock.h"
#include "win32/win32_serial_device.h"

namespace vl::cli {
namespace {

// The performance-counter tick with the fine timer period held for the whole run: a command
// line run is one job from start to end.
class JobClock : public win32::QpcTickClock {
  private:
    win32::FineTimerPeriod fine_period_;
};

}  // namespace

SystemPort make_system_port(const std::string& start_directory) {
    static_cast<void>(start_directory);  // no ports file on Windows: COMn is the system's name
    auto serial = std::make_unique<win32::Win32SerialDevice>();
    serial->accept_device_paths(true);
    return {std::move(serial), std::make_unique<JobClock>()};
}

bool names_device_itself(const std::string& port) {
    return !win32::Win32SerialDevice::device_name_for(port, true).empty() &&
           win32::Win32SerialDevice::device_name_for(port, false).empty();
}

void prepare_console() {
    win32::use_utf8_console();
}

bool parallel_port_usable() {
    return win32::parallel_port_driver_present();
}

}  // namespace vl::cli
