#include "posix/port_inventory.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "posix/port_map.h"

namespace vl::posix {
namespace {

namespace fs = std::filesystem;

// A USB device directory in sysfs is found this many levels above a tty's device at most
// (tty, usb-serial port, interface, device): a bound keeps a strange tree from being walked up
// to its root.
constexpr int kUsbDeviceLevels = 6;

// The first line of a small text file, without its line end; "" when it cannot be read.
std::string first_line_of(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

std::string resolved(const std::string& path) {
    std::error_code error;
    const fs::path target = fs::canonical(path, error);
    return error ? std::string() : target.string();
}

// Fills the USB description of adapter from the USB device above its tty in sysfs.
void describe_usb_device(SerialAdapter& adapter, const SystemPaths& paths) {
    const std::string tty = fs::path(adapter.device_path).filename().string();
    std::error_code error;
    fs::path dir = fs::canonical(fs::path(paths.sys_class_tty) / tty / "device", error);
    for (int level = 0; !error && level < kUsbDeviceLevels && dir.has_relative_path(); ++level) {
        if (fs::exists(dir / "idVendor", error)) {
            adapter.manufacturer = first_line_of(dir / "manufacturer");
            adapter.product = first_line_of(dir / "product");
            adapter.serial_number = first_line_of(dir / "serial");
            adapter.vendor_id = first_line_of(dir / "idVendor");
            adapter.product_id = first_line_of(dir / "idProduct");
            return;
        }
        dir = dir.parent_path();
    }
}

// The identity of a file as the kernel tells it: a device by its device number, anything else
// by its inode.
struct FileIdentity {
    dev_t dev = 0;
    ino_t ino = 0;
    bool is_device = false;
    dev_t rdev = 0;

    bool same_file(const struct stat& other) const {
        if (is_device && S_ISCHR(other.st_mode)) {
            return other.st_rdev == rdev;
        }
        return other.st_dev == dev && other.st_ino == ino;
    }
};

std::string program_of(const SystemPaths& paths, int pid) {
    return first_line_of(fs::path(paths.proc) / std::to_string(pid) / "comm");
}

void add_holder(std::vector<DeviceHolder>& holders, const SystemPaths& paths, int pid) {
    if (pid <= 0 || pid == ::getpid()) {
        return;
    }
    const auto same = [pid](const DeviceHolder& h) { return h.pid == pid; };
    if (std::none_of(holders.begin(), holders.end(), same)) {
        holders.push_back(DeviceHolder{pid, program_of(paths, pid)});
    }
}

// Holders of a lock on the file: lines of /proc/locks such as
// "1: FLOCK  ADVISORY  WRITE 1234 00:05:87 0 EOF" (pid, then major:minor:inode of the file, the
// device numbers in hex). A line with "->" is a process waiting for the lock, not holding it.
void add_lock_holders(std::vector<DeviceHolder>& holders, const SystemPaths& paths,
                      const FileIdentity& file) {
    std::ifstream locks(fs::path(paths.proc) / "locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string id, kind, mode, access, place;
        int pid = 0;
        if (!(fields >> id >> kind) || kind == "->" ||
            !(fields >> mode >> access >> pid >> place)) {
            continue;
        }
        unsigned major_number = 0, minor_number = 0;
        unsigned long long inode = 0;
        if (std::sscanf(place.c_str(), "%x:%x:%llu", &major_number, &minor_number, &inode) == 3 &&
            makedev(major_number, minor_number) == file.dev && inode == file.ino) {
            add_holder(holders, paths, pid);
        }
    }
}

// Processes with a descriptor open on the file. Only what this user may see: the descriptors
// of another user's processes stay hidden to anyone but root.
void add_open_holders(std::vector<DeviceHolder>& holders, const SystemPaths& paths,
                      const FileIdentity& file) {
    std::error_code error;
    for (const auto& process : fs::directory_iterator(paths.proc, error)) {
        const std::string name = process.path().filename().string();
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (name.empty() || !std::all_of(name.begin(), name.end(), digit)) {
            continue;
        }
        std::error_code hidden;
        for (const auto& fd : fs::directory_iterator(process.path() / "fd", hidden)) {
            struct stat status {};
            if (::stat(fd.path().c_str(), &status) == 0 && file.same_file(status)) {
                add_holder(holders, paths, std::atoi(name.c_str()));
                break;
            }
        }
    }
}

// This user's login name and main group, nothing when the user database has no entry.
std::optional<std::pair<std::string, gid_t>> this_user() {
    const passwd* user = ::getpwuid(::geteuid());
    if (user == nullptr) {
        return std::nullopt;
    }
    return std::pair<std::string, gid_t>(user->pw_name, user->pw_gid);
}

bool runs_with_group(gid_t group) {
    if (::getegid() == group) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<std::size_t>(count) : 0);
    const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.end();
}

bool listed_in_group(const std::string& user, gid_t main_group, gid_t group) {
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(user.c_str(), main_group, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(user.c_str(), main_group, groups.data(), &count) < 0) {
            return false;
        }
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

}  // namespace

std::vector<SerialAdapter> list_serial_adapters(const SystemPaths& paths) {
    std::vector<SerialAdapter> adapters;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(paths.serial_by_id, error)) {
        SerialAdapter adapter;
        adapter.by_id_path = entry.path().string();
        adapter.device_path = resolved(adapter.by_id_path);
        if (adapter.device_path.empty()) {
            continue;  // a link left behind by an adapter that has gone
        }
        describe_usb_device(adapter, paths);
        adapters.push_back(std::move(adapter));
    }
    std::sort(adapters.begin(), adapters.end(), [](const SerialAdapter& a, const SerialAdapter& b) {
        return a.by_id_path < b.by_id_path;
    });
    return adapters;
}

std::string by_id_path_of(const std::string& path, const SystemPaths& paths) {
    const std::string device = resolved(path);
    if (device.empty()) {
        return {};
    }
    for (const SerialAdapter& adapter : list_serial_adapters(paths)) {
        if (adapter.device_path == device) {
            return adapter.by_id_path;
        }
    }
    return {};
}

DeviceFacts device_facts_of(const std::string& path, const SystemPaths& paths) {
    DeviceFacts facts;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return facts;
    }
    facts.exists = true;
    if (const group* owner = ::getgrgid(status.st_gid); owner != nullptr) {
        facts.group = owner->gr_name;
    }
    facts.group_may_use = (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    facts.may_open = ::access(path.c_str(), R_OK | W_OK) == 0;
    facts.in_group_now = runs_with_group(status.st_gid);
    if (const auto user = this_user()) {
        facts.user_name = user->first;
        facts.listed_in_group = listed_in_group(user->first, user->second, status.st_gid);
    }
    const FileIdentity file{status.st_dev, status.st_ino, S_ISCHR(status.st_mode) != 0,
                            status.st_rdev};
    add_lock_holders(facts.holders, paths, file);
    add_open_holders(facts.holders, paths, file);
    std::sort(facts.holders.begin(), facts.holders.end(),
              [](const DeviceHolder& a, const DeviceHolder& b) { return a.pid < b.pid; });
    return facts;
}

PosixPortInventory::PosixPortInventory(std::string start_directory, SystemPaths paths)
    : start_directory_(std::move(start_directory)), paths_(std::move(paths)) {}

std::vector<SerialAdapter> PosixPortInventory::serial_adapters() const {
    return list_serial_adapters(paths_);
}

std::string PosixPortInventory::device_path_for(const std::string& port_name) const {
    return posix::device_path_for(port_name, load_port_map(start_directory_)).value_or("");
}

std::string PosixPortInventory::port_map_problem() const {
    return first_problem(read_ports_file(start_directory_));
}

DeviceFacts PosixPortInventory::device_facts(const std::string& path) const {
    return device_facts_of(path, paths_);
}

bool PosixPortInventory::device_exists(const std::string& path) const {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

int PosixPortInventory::assign_port(const std::string& port_name, const std::string& device_path,
                                    std::string& reason) {
    return save_port_assignment(start_directory_, port_name, device_path, reason) ==
                   SaveFailure::None
               ? 0
               : 1;
}

}  // namespace vl::posix
