#include "posix/port_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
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

// Reads from fd until its end or until text holds limit bytes; false (errno kept) when a read
// fails, one that would wait included.
bool read_up_to(int fd, std::size_t limit, std::string& text) {
    text.assign(limit, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t count = ::read(fd, text.data() + got, text.size() - got);
        if (count > 0) {
            got += static_cast<std::size_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            return false;
        }
    }
    text.resize(got);
    return true;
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
    std::string text;
    // EAGAIN included: a read that would wait is no read.
    readable = readable && read_up_to(fd, limit + 1, text);
    ::close(fd);  // read-only: nothing to lose when close fails
    if (!readable) {
        return std::nullopt;
    }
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

std::string ports_file_path(const std::string& start_directory) {
    std::string path = start_directory;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += kPortsFileName;
    return path;
}

// The device word of a line that maps port_name (as parse_port_map reads it), or nothing.
std::optional<std::string_view> mapped_device_word(std::string_view line,
                                                   std::string_view port_name) {
    const auto words = words_of(line);
    if (words.size() == 2 && words[0] == port_name && words[1].front() == '/') {
        return words[1];
    }
    return std::nullopt;
}

// A path the ports file can hold as the one word after the port name.
bool fits_in_ports_file(std::string_view device_path) {
    if (device_path.empty() || device_path.front() != '/') {
        return false;
    }
    for (const char c : device_path) {
        if (is_blank(c) || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

bool system_failure(std::string& reason, const std::string& what) {
    reason = what + ": " + std::system_category().message(errno);
    return false;
}

// The ports file as it stands, for a change: its text and permission bits, or exists = false
// when there is none. Refuses a link or anything but a regular file in its place.
bool read_for_change(const std::string& path, std::string& text, mode_t& mode, bool& exists,
                     std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            exists = false;
            return true;
        }
        if (errno == ELOOP) {
            reason = path + " is a symbolic link; it is not followed";
            return false;
        }
        return system_failure(reason, "open " + path);
    }
    exists = true;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    if (!ok) {
        system_failure(reason, "fstat " + path);
    } else if (!S_ISREG(status.st_mode)) {
        ok = false;
        reason = path + " is not a regular file";
    }
    mode = status.st_mode & 0777;
    if (ok && !read_up_to(fd, kPortsFileReadLimit + 1, text)) {
        ok = system_failure(reason, "read " + path);
    }
    ::close(fd);  // read-only: nothing to lose when close fails
    if (ok && text.size() > kPortsFileReadLimit) {
        ok = false;
        reason = path + " is larger than 64 KiB";
    }
    return ok;
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// A new file beside path holding text, created exclusively and synced; its name, or "" with
// the reason given.
std::string write_new_file_beside(const std::string& path, std::string_view text, mode_t mode,
                                  std::string& reason) {
    std::string name = path + ".new-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // O_CREAT | O_EXCL: never an old name
    if (fd < 0) {
        system_failure(reason, "create a new file beside " + path);
        return {};
    }
    const bool written = ::fchmod(fd, mode) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
    if (!written) {
        system_failure(reason, "write " + name);
    }
    const bool closed = ::close(fd) == 0;
    if (written && !closed) {
        system_failure(reason, "close " + name);
    }
    if (!written || !closed) {
        ::unlink(name.c_str());  // the old file stands; the broken new one must not stay
        return {};
    }
    return name;
}

// Gives new_name the name path: over the old file, or where nothing is, never over anything
// that has appeared there meanwhile.
bool take_name(const std::string& new_name, const std::string& path, bool exists,
               std::string& reason) {
    if (exists) {
        // rename replaces the name itself: a link put there meanwhile is replaced, not followed.
        if (::rename(new_name.c_str(), path.c_str()) == 0) {
            return true;
        }
    } else if (::renameat2(AT_FDCWD, new_name.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) ==
               0) {
        return true;
    } else if (errno == EINVAL) {
        // A file system without RENAME_NOREPLACE: a hard link is as exclusive.
        if (::link(new_name.c_str(), path.c_str()) == 0) {
            ::unlink(new_name.c_str());  // path holds the text now; the extra name only goes
            return true;
        }
    }
    system_failure(reason, "rename " + new_name + " to " + path);
    ::unlink(new_name.c_str());
    return false;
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
    const auto text = read_file_prefix(ports_file_path(start_directory), kPortsFileReadLimit);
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

std::string with_port_assigned(std::string_view text, const std::string& port_name,
                               const std::string& device_path) {
    std::string result;
    bool assigned = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(start, end - start);
        start = end;
        const auto device = mapped_device_word(line.substr(0, line.find('\n')), port_name);
        if (!device) {
            result += line;
        } else if (!assigned) {
            // Only the device word changes: blanks, a comment and the line end stay.
            const auto at = static_cast<std::size_t>(device->data() - line.data());
            result += line.substr(0, at);
            result += device_path;
            result += line.substr(at + device->size());
            assigned = true;
        }
    }
    if (!assigned) {
        if (!result.empty() && result.back() != '\n') {
            result += '\n';
        }
        result += port_name + " " + device_path + "\n";
    }
    return result;
}

bool save_port_assignment(const std::string& start_directory, const std::string& port_name,
                          const std::string& device_path, std::string& reason) {
    if (port_number(port_name) == 0) {
        reason = "\"" + port_name + "\" is none of COM1 to COM8";
        return false;
    }
    if (!fits_in_ports_file(device_path)) {
        reason = "\"" + device_path + "\" is no absolute path without blanks";
        return false;
    }
    const std::string path = ports_file_path(start_directory);
    std::string text;
    mode_t mode = 0644;  // a new file: readable by all, as the settings file beside it
    bool exists = false;
    if (!read_for_change(path, text, mode, exists, reason)) {
        return false;
    }
    const std::string new_name =
        write_new_file_beside(path, with_port_assigned(text, port_name, device_path), mode, reason);
    return !new_name.empty() && take_name(new_name, path, exists, reason);
}

}  // namespace vl::posix
