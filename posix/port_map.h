#pragma once
// Which device file stands behind each of the program's port names. COM1 to COM8 are the
// names the user sees and the settings file keeps; on Linux they map to /dev/ttyS0 to
// /dev/ttyS7 unless the optional text file vlsetup.ports in the start directory moves a port
// elsewhere, one line per port: "COM5 /dev/ttyUSB0".

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vl::posix {

inline constexpr std::string_view kPortsFileName = "vlsetup.ports";
inline constexpr int kPortCount = 8;
// How much of the ports file is read: eight lines need a few hundred bytes, and a bound keeps a
// huge (or endless) file from costing time or memory. A line cut at the bound is ignored.
inline constexpr std::size_t kPortsFileReadLimit = 64 * 1024;

// Port name ("COM1" .. "COM8") to device path, as the ports file overrides it.
using PortMap = std::map<std::string, std::string>;

// Reads the text of a ports file. Each line holds a port name and an absolute device path
// separated by blanks; blank lines and lines starting with '#' are skipped, and a '#' after a
// blank starts a comment. A line of any other shape is ignored; a later line for the same port
// replaces an earlier one.
PortMap parse_port_map(std::string_view text);

// The ports file of start_directory ("" means the current directory), its first
// kPortsFileReadLimit bytes; an empty map when the file is missing, not a regular file, or
// unreadable. Never waits: a file whose open or read would block counts as unreadable.
PortMap load_port_map(const std::string& start_directory);

// The device path for a port name: the override if there is one, else the default serial
// port. Nothing for a name that is not one of COM1 .. COM8.
std::optional<std::string> device_path_for(const std::string& port_name, const PortMap& map);

// The text of a ports file with port_name moved onto device_path: the first line that maps the
// port takes the new device, later lines that map it go (they would win over it), and every
// other line stays as it was, comments and foreign lines included. Without a line for the port,
// one is added at the end.
std::string with_port_assigned(std::string_view text, const std::string& port_name,
                               const std::string& device_path);

// Saves that change in the ports file of start_directory ("" means the current directory).
// Nothing in the file's place is followed: a link or anything but a regular file there is
// refused. The new text goes into a new file beside it, created exclusively and synced, that
// then takes the file's name, so a reader sees the old file or the new one, never a part. False
// with the reason in `reason` when the port name or device path cannot stand in the file, the
// file is refused or larger than kPortsFileReadLimit, or the directory takes no new file.
[[nodiscard]] bool save_port_assignment(const std::string& start_directory,
                                        const std::string& port_name,
                                        const std::string& device_path, std::string& reason);

}  // namespace vl::posix
