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
#include <vector>

#include "platform/file_system.h"

namespace vl::posix {

inline constexpr std::string_view kPortsFileName = "vlsetup.ports";
inline constexpr int kPortCount = 8;
// How much of the ports file is read: eight lines need a few hundred bytes, and a bound keeps a
// huge (or endless) file from costing time or memory. Anything beyond it counts as a line the
// program ignores, and the writer never makes a file larger.
inline constexpr std::size_t kPortsFileReadLimit = 64 * 1024;

// Port name ("COM1" .. "COM8") to device path, as the ports file overrides it.
using PortMap = std::map<std::string, std::string>;

// A path a port may lead to, on the command line or in the ports file: absolute, and free of
// blanks and control characters (the file holds it as one word of a line, and a terminal shows
// it as it is).
bool is_device_path(std::string_view path);

// Reads the text of a ports file. Each line holds a port name and a device path (see
// is_device_path) separated by blanks; blank lines and lines starting with '#' are skipped,
// and a '#' after a blank starts a comment. A line of any other shape is ignored; a later line
// for the same port replaces an earlier one.
PortMap parse_port_map(std::string_view text);

// A line of the ports file that the program takes nothing from and that is not meant as nothing
// (a blank line or a comment). Text beyond kPortsFileReadLimit counts as one such line: the
// line the bound cuts, with beyond_bound set.
struct IgnoredLine {
    int number = 0;    // from 1
    std::string text;  // as it stands in the file, up to the bound
    bool beyond_bound = false;

    bool operator==(const IgnoredLine&) const = default;
};

// The ports file of a start directory as every user of it reads it: the window's port choice,
// the assignment dialog, vlsetup-cli's ports and --port. Nothing in the file's place is
// followed or waited for: a link, a FIFO, a directory or a device there is refused, as is a
// file that cannot be read.
struct PortsFile {
    std::string path;
    bool present = false;  // something has the file's name
    FileError refusal;     // why nothing was read from what is there; ok when read or absent
    PortMap map;           // the lines it takes, within the bound
    std::vector<IgnoredLine> ignored;

    // The file moves the ports exactly as it says: absent, or read whole with no line ignored.
    // A COM name opens nothing through a file that is not usable.
    bool usable() const { return refusal.ok() && ignored.empty(); }
};

// The path of the ports file in start_directory ("" means the current directory).
std::string ports_file_path(const std::string& start_directory);

PortsFile read_ports_file(const std::string& start_directory);

// The first thing wrong with a file that is not usable, in English, after the file's path:
// "<path>: a FIFO; it is not read", "<path>:3: line ignored", "<path>:1025: beyond 64 KiB; the
// rest is not read". No text of the file is repeated. "" for a usable file.
std::string first_problem(const PortsFile& file);

// The map that read_ports_file gives.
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

// How a save ended.
enum class SaveFailure {
    None,
    BadArguments,  // the port name or device path cannot stand in the file
    BadPortsFile,  // the file in its place is refused, or holds more than the bound
    NotWritable,   // the directory takes no new file, or the change would pass the bound
};

// Saves that change in the ports file of start_directory ("" means the current directory),
// holding the file's change lock from the read to the write, so that parallel saves each keep
// the others' changes. Nothing in the file's place is followed: a link or anything but a
// regular file there is refused. The new text replaces the file whole (see replace_file), so a
// reader sees the old file or the new one, never a part. The reason, when it fails, in `reason`.
[[nodiscard]] SaveFailure save_port_assignment(const std::string& start_directory,
                                               const std::string& port_name,
                                               const std::string& device_path, std::string& reason);

}  // namespace vl::posix
