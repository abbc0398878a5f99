/*
 * Joins the ports file, the list of USB adapters and the facts of each device into one row per COM
 * name, and turns problems in the ports file into printable lines. No state is kept here between
 * calls; each function starts from the start directory it is given. assign_port is the one path to
 * saving, and it checks both arguments before it hands them on.
 */
#include "cli/port_report.h"

#include "core/filled_text.h"
#include "core/printable_text.h"
#include "posix/port_map.h"
#include "resources/texts.h"

namespace vl::cli {
namespace {

std::string port_name(int number) {
    return "COM" + std::to_string(number);
}

// Takes the first adapter that has this by-id path and a vendor ID. Missing names leave no stray
// space: maker and product give "maker product (1a2b:3c4d)", neither gives "(1a2b:3c4d)".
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
    // Further holders are left out; the report has room for one.
    const DeviceHolder& holder = facts.holders.front();
    return "pid " + std::to_string(holder.pid) + " (" + holder.program + ")";
}

}  // namespace

std::vector<PortReport> report_ports(const std::string& start_directory,
                                     const posix::SystemPaths& system) {
    const posix::PortMap map = posix::load_port_map(start_directory);
    const std::vector<SerialAdapter> adapters = posix::list_serial_adapters(system);
    std::vector<PortReport> reports;
    for (int n = 1; n <= posix::kPortCount; ++n) {
        PortReport report;
        report.port = port_name(n);
        report.device = posix::device_path_for(report.port, map).value_or("");
        // Decided by the map's entry and not by comparing paths, so a port assigned to its default
        // device still counts as coming from the file.
        report.from_ports_file = map.contains(report.port);
        const DeviceFacts facts = posix::device_facts_of(report.device, system);
        report.exists = facts.exists;
        // For a device that does not exist the remaining fields keep their defaults: no names, no
        // access and no holder.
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

std::vector<std::string> ports_file_problems(const std::string& start_directory) {
    const posix::PortsFile file = posix::read_ports_file(start_directory);
    std::vector<std::string> problems;
    // A refusal does not end the function: any ignored lines are still listed after it.
    if (!file.refusal.ok()) {
        problems.push_back(
            filled_text(text(TextId::CliPortsFileUnreadable), {{"file", file.path}}));
    }
    for (const posix::IgnoredLine& line : file.ignored) {
        const std::string where = file.path + ':' + std::to_string(line.number);
        // A line beyond the bound is named by its place alone; an ignored one is also quoted, with
        // its text made printable first.
        problems.push_back(
            line.beyond_bound
                ? filled_text(text(TextId::CliPortsFileBeyondBound), {{"where", where}})
                : filled_text(text(TextId::CliPortsFileLineIgnored),
                              {{"where", where}, {"line", printable_text(line.text)}}));
    }
    return problems;
}

std::string ports_file_path(const std::string& start_directory) {
    return posix::ports_file_path(start_directory);
}

AssignResult assign_port(const std::string& start_directory, const std::string& port,
                         const std::string& device, std::string& error) {
    // The name is tried out as a line of the ports file: COM3 becomes "COM3 /". An empty map means
    // the parser accepted no entry, so the name is judged by the same rules as the file.
    if (posix::parse_port_map(port + " /").empty()) {
        error = filled_text(text(TextId::CliNotAComPort), {{"port", printable_text(port)}});
        return AssignResult::BadArguments;
    }
    if (!posix::is_device_path(device)) {
        error = filled_text(text(TextId::CliNotADevicePath), {{"device", printable_text(device)}});
        return AssignResult::BadArguments;
    }
    // From here on error is filled in by the save itself; the switch just translates its result.
    // NotWritable leaves the switch for the shared return below.
    switch (posix::save_port_assignment(start_directory, port, device, error)) {
        case posix::SaveFailure::None:
            return AssignResult::Done;
        case posix::SaveFailure::BadArguments:
            return AssignResult::BadArguments;
        case posix::SaveFailure::BadPortsFile:
            return AssignResult::BadPortsFile;
        case posix::SaveFailure::NotWritable:
            break;
    }
    return AssignResult::NotWritable;
}

}  // namespace vl::cli
