#include "cli/system_port.h"
#include "posix/port_map.h"

namespace vl::cli {

bool names_device_itself(const std::string& port) {
    return posix::is_device_path(port);
}

void prepare_console() {
    // A Linux terminal shows UTF-8 as it comes.
}

}  // namespace vl::cli
