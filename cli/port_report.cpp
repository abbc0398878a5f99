#include "cli/port_report.h"

#include <sstream>

#include "platform/file_system.h"
#include "posix/port_map.h"

namespace vl::cli {
namespace {

std::string port_name(int number) {
    return "COM" + std::to_string(number);
}

std::optional<std::string> usb_description(const std::string& by_id,
                                           const std::vector<SerialAdapter>& adapters) {
    for (const SerialAdapter& adapter : adapters) {
        if (adapter.by_id_path != by_id || adapter.vendor_id.empty()) {
            continue;
        }
        std::string text = adapter.manufacturer;
        if (!adapter.product.empty()) {
            text += (text.empty() ? "" : " ") + adapter.product;
        }
        return text + (text.empty() ? "(" : " (") + adapter.vendor_id + ":" + adapter.product_id +
               ")";
    }
    return std::nullopt;
}

std::optional<std::string> holder_text(const DeviceFacts& facts) {
    if (facts.holders.empty()) {
        return std::nullopt;
    }
    const DeviceHolder& holder = facts.holders.front();
    return "pid " + std::to_string(holder.pid) + " (" + holder.program + ")";
}

// True for a line the ports file reader takes nothing from and that is not meant as nothing.
bool ignored_line(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r\v\f");
    if (first == std::string::npos || line[first] == '#') {
        return false;
    }
    return posix::parse_port_map(line).empty();
}

// The ports file's text, read without following a link and without waiting; nothing when the
// name holds anything but a readable regular file.
std::optional<std::string> ports_file_text(const std::string& path) {
    std::string text;
    const FileError error =
        read_regular_file(path, Links::Refuse, posix::kPortsFileReadLimit, text);
    if (!error.ok() && error.kind != FileErrorKind::TooLarge) {
        return std::nullopt;
    }
    return text;
}

bool fits_in_ports_file(const std::string& device) {
    return device.starts_with('/') && device.find_first_of(" \t\r\n\v\f") == std::string::npos;
}

}  // namespace

std::string ports_file_path(const std::string& start_directory) {
    std::string path = start_directory.empty() ? "." : start_directory;
    if (path.back() != '/') {
        path += '/';
    }
    return path + std::string(posix::kPortsFileName);
}

std::vector<PortReport> report_ports(const std::string& start_directory,
                                     const posix::SystemPaths& system) {
    const posix::PortMap map = posix::load_port_map(start_directory);
    const std::vector<SerialAdapter> adapters = posix::list_serial_adapters(system);
    std::vector<PortReport> reports;
    for (int n = 1; n <= posix::kPortCount; ++n) {
        PortReport report;
        report.port = port_name(n);
        report.device = posix::device_path_for(report.port, map).value_or("");
        report.from_ports_file = map.contains(report.port);
        const DeviceFacts facts = posix::device_facts_of(report.device, system);
        report.exists = facts.exists;
        if (facts.exists) {
            const std::string by_id = posix::by_id_path_of(report.device, system);
            if (!by_id.empty()) {
                report.by_id = by_id;
                report.usb = usb_description(by_id, adapters);
            }
            report.may_open = facts.may_open;
            report.held_by = holder_text(facts);
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

PortsFileCheck check_ports_file(const std::string& start_directory) {
    PortsFileCheck check;
    check.path = ports_file_path(start_directory);
    if (path_kind(check.path, Links::Refuse) == PathKind::Missing) {
        return check;
    }
    check.present = true;
    const auto text = ports_file_text(check.path);
    if (!text) {
        check.usable = false;
        return check;
    }
    std::istringstream lines(*text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (ignored_line(line)) {
            check.ignored.push_back({number, line});
        }
    }
    return check;
}

AssignResult assign_port(const std::string& start_directory, const std::string& port,
                         const std::string& device, std::string& error) {
    if (posix::save_port_assignment(start_directory, port, device, error)) {
        return AssignResult::Done;
    }
    if (posix::parse_port_map(port + " /").empty() || !fits_in_ports_file(device)) {
        return AssignResult::BadArguments;
    }
    const PortsFileCheck file = check_ports_file(start_directory);
    return file.present && !file.usable ? AssignResult::BadPortsFile : AssignResult::NotWritable;
}

}  // namespace vl::cli
