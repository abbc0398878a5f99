#pragma once
// What stands behind COM1 to COM8 on this machine, for `vlsetup-cli ports`: the device each
// name maps to (by default or through vlsetup.ports), whether it exists, its stable
// /dev/serial/by-id name and USB description, whether this user may open it and whether another
// program holds it, as the port inventory finds them. And the one change the command makes: a
// port moved in vlsetup.ports.

#include <optional>
#include <string>
#include <vector>

#include "posix/port_inventory.h"

namespace vl::cli {

struct PortReport {
    std::string port;    // "COM1" .. "COM8"
    std::string device;  // the device path it opens
    bool from_ports_file = false;
    bool exists = false;
    std::optional<std::string> by_id;    // its /dev/serial/by-id name
    std::optional<std::string> usb;      // "maker product (vvvv:pppp)" of a USB adapter
    bool may_open = false;               // read and write access for this user
    std::optional<std::string> held_by;  // "pid 1234 (name)" of another program holding it
};

std::string ports_file_path(const std::string& start_directory);

std::vector<PortReport> report_ports(const std::string& start_directory,
                                     const posix::SystemPaths& system = {});

// What is wrong with the start directory's vlsetup.ports, one line each as vlsetup-cli prints
// it; none when the file is usable (see posix::PortsFile::usable). Control characters of a
// line are shown escaped.
std::vector<std::string> ports_file_problems(const std::string& start_directory);

// How an assignment ended.
enum class AssignResult { Done, BadArguments, BadPortsFile, NotWritable };

// Maps port ("COM1" .. "COM8") to device (see posix::is_device_path) in the start directory's
// vlsetup.ports, keeping its other lines (see posix::save_port_assignment). error says why it
// failed, with the arguments shown escaped.
AssignResult assign_port(const std::string& start_directory, const std::string& port,
                         const std::string& device, std::string& error);

}  // namespace vl::cli
