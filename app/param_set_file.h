#pragma once
// Parameter set files on disk: read whole with the reason a file is no set, and saved whole or
// not at all. The one place the window's menu, the kept sets and vlsetup-cli read and write them.

#include <string>
#include <variant>

#include "params/param_set.h"

namespace vl {

struct SetFileRead {
    bool missing = false;  // nothing of that name, or nothing readable
    std::variant<ParamSet, SetRefusal> result = SetRefusal{};
};

// Reads the set at path: missing when no file is there (or it cannot be opened); refused when it
// is no regular file, far larger than any set, or its text is no set.
SetFileRead read_param_set_file(const std::string& path);

// Saves text as the file at path, replacing a regular file there (which keeps its permissions)
// and never anything else; false with the reason in error.
[[nodiscard]] bool save_param_set_file(const std::string& path, const std::string& text,
                                       std::string& error);

}  // namespace vl
