#include "posix/port_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Reads up to limit bytes of the regular file at path, and one more to learn whether the file
// goes on. Nothing when the file cannot be opened, is no regular file, or an open or read would
// block (a link to /proc/kmsg, a file leased by another program): the program must never wait
// for a file it reads at each port choice.
std::optional<std::string> read_regular_prefix(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // Judged on the opened descriptor: the name may lead elsewhere by now.
    struct stat status {};
    bool readable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    std::string text(readable ? limit + 1 : 0, '\0');
    std::size_t got = 0;
    while (readable && got < text.size()) {
        const ssize_t count = ::read(fd, text.data() + got, text.size() - got);
        if (count > 0) {
            got += static_cast<std::size_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            readable = false;  // EAGAIN included: a read that would wait is no read
        }
    }
    ::close(fd);  // read-only: nothing to lose when close fails
    if (!readable) {
        return std::nullopt;
    }
    text.resize(got);
    return text;
}

// The text of the file at path up to limit bytes, without the line the bound cuts.
std::optional<std::string> read_file_prefix(const std::string& path, std::size_t limit) {
    auto text = read_regular_prefix(path, limit);
    if (text && text->size() > limit) {
        const std::size_t last_end = text->rfind('\n', limit - 1);
        text->resize(last_end == std::string::npos ? 0 : last_end + 1);
    }
    return text;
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
    const auto text = read_file_prefix(path, kPortsFileReadLimit);
    return text ? parse_port_map(*text) : PortMap{};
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
