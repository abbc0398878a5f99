#pragma once
// The serial devices of this machine as /dev, /sys and /proc show them: the adapters listed
// under /dev/serial/by-id with their USB description, who may open a device and which process
// holds it, and the ports file that moves a COM name onto one of them.

#include <string>
#include <vector>

#include "platform/port_inventory.h"

namespace vl::posix {

// Where the system shows its devices; tests point these at a tree of their own.
struct SystemPaths {
    std::string serial_by_id = "/dev/serial/by-id";
    std::string sys_class_tty = "/sys/class/tty";
    std::string proc = "/proc";
};

// The adapters under paths.serial_by_id whose link leads to a device, in name order.
std::vector<SerialAdapter> list_serial_adapters(const SystemPaths& paths = {});

// The by-id name of the device at path (followed if a link), "" when it has none.
std::string by_id_path_of(const std::string& path, const SystemPaths& paths = {});

// Who may use the device at path and which other processes (never this one) hold it: by a lock
// in paths.proc/locks, or by an open descriptor in paths.proc/<pid>/fd.
DeviceFacts device_facts_of(const std::string& path, const SystemPaths& paths = {});

class PosixPortInventory : public PortInventory {
  public:
    // start_directory holds the ports file; "" means the current directory.
    explicit PosixPortInventory(std::string start_directory, SystemPaths paths = {});

    std::vector<SerialAdapter> serial_adapters() const override;
    std::string device_path_for(const std::string& port_name) const override;
    std::string port_map_problem() const override;
    DeviceFacts device_facts(const std::string& path) const override;
    bool device_exists(const std::string& path) const override;
    [[nodiscard]] int assign_port(const std::string& port_name, const std::string& device_path,
                                  std::string& reason) override;

  private:
    std::string start_directory_;
    SystemPaths paths_;
};

}  // namespace vl::posix
