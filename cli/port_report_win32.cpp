// The ports report on Windows. COM1 to COM8 are the system's own names there: each opens
// \\.\COMn, there is no ports file, and the COM number of an adapter is changed in the Device
// Manager. What stands behind each name comes from the port inventory (SetupAPI).

#include "cli/port_report.h"
#include "resources/texts.h"
#include "win32/port_inventory.h"

namespace vl::cli {
namespace {

constexpr int kPortCount = 8;
constexpr const char* kPortsFileName = "vlsetup.ports";

}  // namespace

std::string ports_file_path(const std::string& start_directory) {
    std::string path = start_directory.empty() ? "." : start_directory;
    if (path.back() != '/' && path.back() != '\\') {
        path += '\\';
    }
    return path + kPortsFileName;
}

std::vector<PortReport> report_ports(const std::string& start_directory,
                                     const posix::SystemPaths& system) {
    static_cast<void>(start_directory);
    static_cast<void>(system);
    const std::vector<win32::ComPortFacts> present = win32::list_com_ports();
    std::vector<PortReport> reports;
    for (int n = 1; n <= kPortCount; ++n) {
        PortReport report;
        report.port = "COM" + std::to_string(n);
        report.device = "\\\\.\\" + report.port;
        for (const win32::ComPortFacts& port : present) {
            if (port.name != report.port) {
                continue;
            }
            report.exists = true;
            report.may_open = true;  // every user may open a COM port that no one holds
            if (!port.vendor_id.empty()) {
                report.usb =
                    port.friendly_name + " (" + port.vendor_id + ":" + port.product_id + ")";
            }
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

std::vector<std::string> ports_file_problems(const std::string& start_directory) {
    static_cast<void>(start_directory);
    return {};  // never present: Windows names its ports itself
}

AssignResult assign_port(const std::string& start_directory, const std::string& port,
                         const std::string& device, std::string& error) {
    static_cast<void>(start_directory);
    static_cast<void>(port);
    static_cast<void>(device);
    error = text(TextId::WinComNumberChange);
    return AssignResult::BadArguments;
}

}  // namespace vl::cli
