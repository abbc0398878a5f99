#include "cli/system_port.h"
#include "win32/console.h"
#include "win32/win32_serial_device.h"

namespace vl::cli {

bool names_device_itself(const std::string& port) {
    return !win32::Win32SerialDevice::device_name_for(port, true).empty() &&
           win32::Win32SerialDevice::device_name_for(port, false).empty();
}

void prepare_console() {
    win32::use_utf8_console();
}

void restore_port_on_signals() {
    // Nothing yet: the port's close puts its settings back, but Ctrl-C ends a console program
    // without that close.
}

}  // namespace vl::cli
