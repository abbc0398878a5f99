#include "app/param_set_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"
#include "resources/texts.h"

namespace vl {
namespace {

// A set file is a few kilobytes; a file far larger is no set, and is not read.
constexpr std::uintmax_t kLargestSetFile = 1 << 20;

}  // namespace

SetFileRead read_param_set_file(const std::string& path) {
    std::error_code failed;
    if (!std::filesystem::exists(path, failed)) {
        return {true, SetRefusal{"", std::string(text(TextId::AppSetFileMissing))}};
    }
    if (!std::filesystem::is_regular_file(path, failed) ||
        std::filesystem::file_size(path, failed) > kLargestSetFile) {
        return {false, SetRefusal{"", std::string(text(TextId::AppSetFileNoSet))}};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {true, SetRefusal{"", std::string(text(TextId::AppSetFileUnreadable))}};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return {false, parse_param_set(text.str())};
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
