#include "cli/port_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/file_replace.h"
#include "posix/port_map.h"

namespace vl::cli {
namespace fs = std::filesystem;
namespace {

// A ports file is a few lines; a far larger one is no ports file.
constexpr std::size_t kLargestPortsFile = 1 << 16;
constexpr mode_t kNewPortsFileMode = 0644;

std::string canonical_or_empty(const fs::path& path) {
    std::error_code failed;
    const fs::path resolved = fs::canonical(path, failed);
    return failed ? std::string() : resolved.string();
}

std::string first_line_of(const fs::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

std::optional<std::string> by_id_name(const std::string& device, const SystemPaths& system) {
    const std::string target = canonical_or_empty(device);
    if (target.empty()) {
        return std::nullopt;
    }
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(system.serial_by_id, failed)) {
        if (canonical_or_empty(entry.path()) == target) {
            return entry.path().string();
        }
    }
    return std::nullopt;
}

// The USB device above the terminal in sysfs: the first directory up the device's path that
// carries vendor and product numbers.
std::optional<std::string> usb_description(const std::string& device, const SystemPaths& system) {
    const std::string target = canonical_or_empty(device);
    if (target.empty()) {
        return std::nullopt;
    }
    const std::string tty = fs::path(target).filename().string();
    fs::path at(canonical_or_empty(fs::path(system.sys_class_tty) / tty / "device"));
    std::error_code failed;
    for (; !at.empty() && at != at.root_path(); at = at.parent_path()) {
        if (!fs::exists(at / "idVendor", failed)) {
            continue;
        }
        std::string text;
        for (const char* name : {"manufacturer", "product"}) {
            const std::string part = first_line_of(at / name);
            if (!part.empty()) {
                text += (text.empty() ? "" : " ") + part;
            }
        }
        text += (text.empty() ? "(" : " (") + first_line_of(at / "idVendor") + ":" +
                first_line_of(at / "idProduct") + ")";
        return text;
    }
    return std::nullopt;
}

// Another process with the device open, found through its open descriptors. A process of
// another user stays hidden from one without root rights.
std::optional<std::string> holder_of(const std::string& device, const SystemPaths& system) {
    const std::string target = canonical_or_empty(device);
    if (target.empty()) {
        return std::nullopt;
    }
    const std::string self = std::to_string(::getpid());
    std::error_code failed;
    for (const auto& process : fs::directory_iterator(system.proc, failed)) {
        const std::string pid = process.path().filename().string();
        if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code hidden;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", hidden)) {
            std::error_code gone;
            if (fs::read_symlink(fd.path(), gone).string() == target) {
                return "pid " + pid + " (" + first_line_of(process.path() / "comm") + ")";
            }
        }
    }
    return std::nullopt;
}

std::string port_name(int number) {
    return "COM" + std::to_string(number);
}

// True for a line the ports file reader takes nothing from and that is not meant as nothing.
bool ignored_line(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r\v\f");
    if (first == std::string::npos || line[first] == '#') {
        return false;
    }
    return posix::parse_port_map(line).empty();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool good_device_path(const std::string& device) {
    return device.starts_with('/') && device.find_first_of(" \t\r\n\v\f#") == std::string::npos;
}

// Reads the ports file without following a link. Nothing (error set) when it is there but no
// regular file or unreadable; empty text and mode 0644 when it is missing.
std::optional<std::string> read_ports_file(const std::string& path, mode_t& mode,
                                           std::string& error) {
    mode = kNewPortsFileMode;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        return std::string();
    }
    if (fd < 0) {
        error = path + (errno == ELOOP ? ": is a symbolic link"
                                       : ": " + std::string(std::strerror(errno)));
        return std::nullopt;
    }
    struct stat info {};
    std::string text;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) {
        error = path + ": not a regular file";
    }
    char buffer[4096];
    while (ok) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 || text.size() > kLargestPortsFile) {
            error = path + ": cannot be read";
            ok = false;
        }
        if (count <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    if (!ok) {
        return std::nullopt;
    }
    mode = info.st_mode & 07777;
    return text;
}

// The file's lines with port's mapping line replaced, later ones for it dropped, or the line
// added at the end.
std::string with_assignment(const std::string& text, const std::string& port,
                            const std::string& device) {
    const std::string line_for_port = port + " " + device;
    std::string result;
    bool placed = false;
    for (const std::string& line : lines_of(text)) {
        if (posix::parse_port_map(line).contains(port)) {
            if (!placed) {
                result += line_for_port + "\n";
                placed = true;
            }
            continue;
        }
        result += line + "\n";
    }
    if (!placed) {
        result += line_for_port + "\n";
    }
    return result;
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
                                     const SystemPaths& system) {
    const posix::PortMap map = posix::load_port_map(start_directory);
    std::vector<PortReport> reports;
    for (int n = 1; n <= posix::kPortCount; ++n) {
        PortReport report;
        report.port = port_name(n);
        report.device = posix::device_path_for(report.port, map).value_or("");
        report.from_ports_file = map.contains(report.port);
        std::error_code failed;
        report.exists = fs::exists(report.device, failed);
        if (report.exists) {
            report.by_id = by_id_name(report.device, system);
            report.usb = usb_description(report.device, system);
            report.may_open = ::access(report.device.c_str(), R_OK | W_OK) == 0;
            report.held_by = holder_of(report.device, system);
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

PortsFileCheck check_ports_file(const std::string& start_directory) {
    PortsFileCheck check;
    check.path = ports_file_path(start_directory);
    struct stat info {};
    if (::lstat(check.path.c_str(), &info) != 0) {
        return check;
    }
    check.present = true;
    mode_t mode = 0;
    std::string error;
    const auto text = read_ports_file(check.path, mode, error);
    if (!text) {
        check.usable = false;
        return check;
    }
    int number = 0;
    for (const std::string& line : lines_of(*text)) {
        ++number;
        if (ignored_line(line)) {
            check.ignored.push_back({number, line});
        }
    }
    return check;
}

AssignResult assign_port(const std::string& start_directory, const std::string& port,
                         const std::string& device, std::string& error) {
    if (posix::parse_port_map(port + " /").empty()) {
        error = "\"" + port + "\" is not one of COM1 to COM" + std::to_string(posix::kPortCount);
        return AssignResult::BadArguments;
    }
    if (!good_device_path(device)) {
        error = "\"" + device + "\" is not an absolute device path without blanks";
        return AssignResult::BadArguments;
    }
    const std::string path = ports_file_path(start_directory);
    mode_t mode = 0;
    const auto text = read_ports_file(path, mode, error);
    if (!text) {
        return AssignResult::BadPortsFile;
    }
    if (!replace_file(path, with_assignment(*text, port, device), mode, error)) {
        return AssignResult::NotWritable;
    }
    return AssignResult::Done;
}

}  // namespace vl::cli
