// Fuzz target: the ports file "vlsetup.ports" with arbitrary text, parsed directly and read
// from a start directory.
//
// Promises checked: only COM1 to COM8 are moved, each to an absolute path of one word; the map
// written out again as lines parses to itself; a line added at the end wins; the file reader
// gives what the parser gives; every port name resolves to its override or its default device,
// and any other name to nothing. A port moved onto another device takes it, every other line
// stays as it was, and the file saved with the change reads back as that text.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "posix/port_map.h"

namespace vl::fuzz {
namespace {

using posix::PortMap;

bool is_port_name(const std::string& name) {
    return name.size() == 4 && name.compare(0, 3, "COM") == 0 && name[3] >= '1' && name[3] <= '8';
}

bool is_one_absolute_word(const std::string& path) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    return path.find_first_of(" \t\r\v\f\n") == std::string::npos;
}

std::string as_lines(const PortMap& map) {
    std::string text;
    for (const auto& [name, path] : map) {
        text += name + " " + path + "\n";
    }
    return text;
}

const std::string& start_directory() {
    static const ScratchDirectory scratch("vl_fuzz_ports");
    return scratch.path();
}

void check_entries(const PortMap& map) {
    require(map.size() <= static_cast<std::size_t>(posix::kPortCount), "at most 8 ports move");
    for (const auto& [name, path] : map) {
        require(is_port_name(name), "only COM1 to COM8 move", name);
        require(is_one_absolute_word(path), "a port moves to an absolute path of one word", path);
    }
}

void check_resolution(const PortMap& map, std::string_view text) {
    for (int number = 1; number <= posix::kPortCount; ++number) {
        const std::string name = "COM" + std::to_string(number);
        const auto path = posix::device_path_for(name, map);
        const auto moved = map.find(name);
        const std::string expected =
            moved != map.end() ? moved->second : "/dev/ttyS" + std::to_string(number - 1);
        require(path.has_value() && *path == expected, "a port resolves to its device", name);
    }
    // Any other name from the input: the first word of the text, as a user might type it.
    const std::string other(text.substr(0, text.find_first_of(" \t\n")));
    if (!is_port_name(other)) {
        require(!posix::device_path_for(other, map).has_value(),
                "a name other than COM1 to COM8 resolves to nothing", other);
    }
}

std::string ports_file_path() {
    return start_directory() + "/" + std::string(posix::kPortsFileName);
}

void write_ports_file(std::string_view text) {
    std::ofstream out(ports_file_path(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string read_ports_file() {
    std::ifstream in(ports_file_path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of text that do not map port (as the parser reads them), each with its line end.
std::string other_lines(std::string_view text, const std::string& port) {
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(start, end - start);
        start = end;
        if (posix::parse_port_map(line).count(port) == 0) {
            kept += line;
            if (kept.back() != '\n') {
                kept += '\n';  // the last line of a text gets its end when a line is added
            }
        }
    }
    return kept;
}

void check_assignment(const PortMap& map, std::string_view text) {
    const std::string port = "COM5";
    const std::string device = "/dev/serial/by-id/usb-assigned";
    const std::string changed = posix::with_port_assigned(text, port, device);
    PortMap expected = map;
    expected[port] = device;
    require(posix::parse_port_map(changed) == expected, "an assigned port takes its device alone");
    require(other_lines(changed, port) == other_lines(text, port),
            "every line that does not map the port stays as it was");

    if (text.size() > posix::kPortsFileReadLimit || changed.size() > posix::kPortsFileReadLimit) {
        return;  // refused as a whole; the bound is a test of its own
    }
    write_ports_file(text);
    std::string reason;
    require(posix::save_port_assignment(start_directory(), port, device, reason) ==
                posix::SaveFailure::None,
            "a ports file within the bound takes an assignment", reason);
    require(read_ports_file() == changed, "the saved file holds the changed text");
}

void check_file_reader(const PortMap& map, std::string_view text) {
    write_ports_file(text);
    require(posix::load_port_map(start_directory()) == map, "the file reads as its text parses");
    require(posix::load_port_map(start_directory() + "/") == map,
            "a start directory with a trailing slash reads the same file");
}

}  // namespace
}  // namespace vl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vl::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PortMap map = vl::posix::parse_port_map(text);
    check_entries(map);
    require(vl::posix::parse_port_map(as_lines(map)) == map, "the map written out parses again");

    PortMap later = map;
    later["COM3"] = "/dev/later";
    require(vl::posix::parse_port_map(std::string(text) + "\nCOM3 /dev/later\n") == later,
            "a later line for a port replaces an earlier one");

    check_resolution(map, text);
    check_file_reader(map, text);
    check_assignment(map, text);
    return 0;
}
