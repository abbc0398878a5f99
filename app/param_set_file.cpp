#include "app/param_set_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/file_replace.h"

namespace vl {
namespace {

// A set file is a few kilobytes; a file far larger is no set, and is not read.
constexpr std::uintmax_t kLargestSetFile = 1 << 20;

}  // namespace

SetFileRead read_param_set_file(const std::string& path) {
    std::error_code failed;
    if (!std::filesystem::exists(path, failed)) {
        return {true, SetRefusal{"", "no such file"}};
    }
    if (!std::filesystem::is_regular_file(path, failed) ||
        std::filesystem::file_size(path, failed) > kLargestSetFile) {
        return {false, SetRefusal{"", "not a parameter set file"}};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {true, SetRefusal{"", "cannot be read"}};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return {false, parse_param_set(text.str())};
}

bool save_param_set_file(const std::string& path, const std::string& text, std::string& error,
                         mode_t mode) {
    return replace_file(path, text, mode, error);
}

}  // namespace vl
