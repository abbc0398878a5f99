#include "cli/system_port.h"
#include "posix/port_map.h"
#include "posix/terminal_restore.h"

namespace vl::cli {

bool names_device_itself(const std::string& port) {
    return posix::is_device_path(port);
}

void prepare_console() {
    // A Linux terminal shows UTF-8 as it comes.
}

void restore_port_on_signals() {
    posix::restore_terminals_on_signals();
}

}  // namespace vl::cli
