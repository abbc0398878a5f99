#include "posix/port_map.h"

#include <utility>
#include <vector>

#include "core/filled_text.h"
#include "resources/texts.h"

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

// The port and device of a line that maps one, as parse_port_map reads it.
std::optional<std::pair<std::string_view, std::string_view>> mapping_of(std::string_view line) {
    const auto words = words_of(line);
    if (words.size() == 2 && port_number(words[0]) != 0 && is_device_path(words[1])) {
        return std::pair{words[0], words[1]};
    }
    return std::nullopt;
}

// A blank line or a comment: a line that means nothing, and is not ignored as a fault.
bool means_nothing(std::string_view line) {
    const auto words = words_of(line);
    return words.empty();
}

// The line as the user wrote it, without the carriage return of a CRLF file.
std::string line_text(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return std::string(line);
}

// Takes each whole line of text into the file's map or its ignored lines; the part after the
// last line feed is a line too, unless the bound cut it.
void take_lines(std::string_view text, bool cut_by_bound, PortsFile& file) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool whole = end != std::string_view::npos;
        end = whole ? end : text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!whole && cut_by_bound) {
            file.ignored.push_back({number, line_text(line), true});
            return;
        }
        if (const auto mapping = mapping_of(line)) {
            file.map[std::string(mapping->first)] = std::string(mapping->second);
        } else if (!means_nothing(line)) {
            file.ignored.push_back({number, line_text(line), false});
        }
    }
    if (cut_by_bound) {
        // The bound fell right after a line feed: the next line is the one it cuts.
        file.ignored.push_back({number + 1, "", true});
    }
}

// The device word of a line that maps port_name (as parse_port_map reads it), or nothing.
std::optional<std::string_view> mapped_device_word(std::string_view line,
                                                   std::string_view port_name) {
    const auto mapping = mapping_of(line);
    if (mapping && mapping->first == port_name) {
        return mapping->second;
    }
    return std::nullopt;
}

// The ports file as it stands, for a change: its text, or "" when there is none. Refuses a
// link or anything but a regular file in its place, and a file beyond the bound.
SaveFailure read_for_change(const std::string& path, std::string& text, std::string& reason) {
    const FileError error = read_regular_file(path, Links::Refuse, kPortsFileReadLimit, text);
    switch (error.kind) {
        case FileErrorKind::None:
            return SaveFailure::None;
        case FileErrorKind::NotFound:
            text.clear();
            return SaveFailure::None;
        case FileErrorKind::Link:
            reason = filled_text(vl::text(TextId::LinePortsFileIsLink), {{"path", path}});
            break;
        case FileErrorKind::NotRegularFile:
            reason = filled_text(vl::text(TextId::LinePortsFileNotRegular), {{"path", path}});
            break;
        case FileErrorKind::TooLarge:
            reason = filled_text(vl::text(TextId::LinePortsFileTooLarge), {{"path", path}});
            break;
        default:
            reason = filled_text(vl::text(TextId::LinePortsFileUnreadable),
                                 {{"path", path}, {"reason", error.message}});
            break;
    }
    return SaveFailure::BadPortsFile;
}

SaveFailure write_for_change(const std::string& path, const std::string& text,
                             std::string& reason) {
    if (text.size() > kPortsFileReadLimit) {
        reason = filled_text(vl::text(TextId::LinePortsFileWouldGrow), {{"path", path}});
        return SaveFailure::NotWritable;
    }
    const FileError error = replace_file(path, text);
    switch (error.kind) {
        case FileErrorKind::None:
            return SaveFailure::None;
        case FileErrorKind::Link:
        case FileErrorKind::NotRegularFile:
            // Put there while the change was made; it stays as it is.
            reason = filled_text(vl::text(TextId::LinePortsFileNotRegular), {{"path", path}});
            return SaveFailure::BadPortsFile;
        default:
            reason = error.message;
            return SaveFailure::NotWritable;
    }
}

}  // namespace

bool is_device_path(std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    for (const char c : path) {
        if (c == ' ' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

PortMap parse_port_map(std::string_view text) {
    PortsFile file;
    take_lines(text, false, file);
    return file.map;
}

std::string ports_file_path(const std::string& start_directory) {
    std::string path = start_directory;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + std::string(kPortsFileName);
}

PortsFile read_ports_file(const std::string& start_directory) {
    PortsFile file;
    file.path = ports_file_path(start_directory);
    std::string text;
    const FileError error = read_regular_file(file.path, Links::Refuse, kPortsFileReadLimit, text);
    file.present = error.kind != FileErrorKind::NotFound;
    if (!error.ok() && error.kind != FileErrorKind::TooLarge) {
        if (file.present) {
            file.refusal = error;
        }
        return file;
    }
    take_lines(text, error.kind == FileErrorKind::TooLarge, file);
    return file;
}

std::string first_problem(const PortsFile& file) {
    if (!file.refusal.ok()) {
        return filled_text(vl::text(TextId::LinePortsFileNotRead),
                           {{"path", file.path}, {"reason", file.refusal.message}});
    }
    if (file.ignored.empty()) {
        return "";
    }
    const IgnoredLine& line = file.ignored.front();
    return filled_text(vl::text(line.beyond_bound ? TextId::LinePortsFileBeyondBound
                                                  : TextId::LinePortsFileLineIgnored),
                       {{"path", file.path}, {"line", std::to_string(line.number)}});
}

PortMap load_port_map(const std::string& start_directory) {
    return read_ports_file(start_directory).map;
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

SaveFailure save_port_assignment(const std::string& start_directory, const std::string& port_name,
                                 const std::string& device_path, std::string& reason) {
    if (port_number(port_name) == 0) {
        reason = filled_text(vl::text(TextId::LinePortsFileNoPortName), {{"port", port_name}});
        return SaveFailure::BadArguments;
    }
    if (!is_device_path(device_path)) {
        // The path is not repeated: it may hold control characters.
        reason = std::string(vl::text(TextId::LinePortsFileNoDevicePath));
        return SaveFailure::BadArguments;
    }
    const std::string path = ports_file_path(start_directory);
    FileError lock_error;
    const auto lock = lock_for_change(path, lock_error);
    if (!lock) {
        reason = filled_text(vl::text(TextId::LinePortsFileNotLocked),
                             {{"path", path}, {"reason", lock_error.message}});
        return SaveFailure::NotWritable;
    }
    std::string text;
    if (const SaveFailure read = read_for_change(path, text, reason); read != SaveFailure::None) {
        return read;
    }
    return write_for_change(path, with_port_assigned(text, port_name, device_path), reason);
}

}  // namespace vl::posix
