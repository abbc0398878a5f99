#include "posix/port_map.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace vl::posix {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The blank-separated words of a line, up to a comment.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && is_blank(line[at])) {
            ++at;
        }
        if (at == line.size() || line[at] == '#') {
            break;
        }
        const std::size_t start = at;
        while (at < line.size() && !is_blank(line[at])) {
            ++at;
        }
        words.push_back(line.substr(start, at - start));
    }
    return words;
}

// The port number 1 .. 8 of "COM1" .. "COM8", or 0 for any other text.
int port_number(std::string_view name) {
    if (name.size() != 4 || name.substr(0, 3) != "COM") {
        return 0;
    }
    const int number = name[3] - '0';
    return number >= 1 && number <= kPortCount ? number : 0;
}

}  // namespace

PortMap parse_port_map(std::string_view text) {
    PortMap map;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const auto words = words_of(text.substr(start, end - start));
        if (words.size() == 2 && port_number(words[0]) != 0 && words[1].front() == '/') {
            map[std::string(words[0])] = std::string(words[1]);
        }
        start = end + 1;
    }
    return map;
}

PortMap load_port_map(const std::string& start_directory) {
    std::string path = start_directory;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += kPortsFileName;
    // Only a regular file is read: a fifo or device under that name would block the start.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse_port_map(text.str());
}

std::optional<std::string> device_path_for(const std::string& port_name, const PortMap& map) {
    const int number = port_number(port_name);
    if (number == 0) {
        return std::nullopt;
    }
    if (const auto found = map.find(port_name); found != map.end()) {
        return found->second;
    }
    return "/dev/ttyS" + std::to_string(number - 1);
}

}  // namespace vl::posix
