#include "app/param_set_file.h"

#include "platform/file_system.h"
#include "resources/texts.h"

namespace vl {
namespace {

// A set file is a few kilobytes; a file far larger is no set, and is not read.
constexpr std::size_t kLargestSetFile = 1 << 20;

}  // namespace

SetFileRead read_param_set_file(const std::string& path) {
    std::string bytes;
    // A link is followed: a set may be kept anywhere and named by a link.
    const FileError error = read_regular_file(path, Links::Follow, kLargestSetFile, bytes);
    switch (error.kind) {
        case FileErrorKind::None:
            return {false, parse_param_set(bytes)};
        case FileErrorKind::NotFound:
            return {true, SetRefusal{"", std::string(text(TextId::AppSetFileMissing))}};
        case FileErrorKind::NotRegularFile:
        case FileErrorKind::TooLarge:
            return {false, SetRefusal{"", std::string(text(TextId::AppSetFileNoSet))}};
        default:
            return {true, SetRefusal{"", std::string(text(TextId::AppSetFileUnreadable))}};
    }
}

bool save_param_set_file(const std::string& path, const std::string& text, std::string& error) {
    const FileError result = replace_file(path, text);
    switch (result.kind) {
        case FileErrorKind::None:
            return true;
        case FileErrorKind::Link:
        case FileErrorKind::NotRegularFile:
            error = path + ": " + std::string(vl::text(TextId::AppSetFileNotRegular));
            return false;
        default:
            error = path + ": " + result.message;
            return false;
    }
}

}  // namespace vl
