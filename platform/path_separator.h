#pragma once
// What separates the parts of a path on the system the program runs on: '/' everywhere, and
// '\' as well on Windows (on Linux '\' is a character of a name like any other).

namespace vl {

bool is_path_separator(char c);

}  // namespace vl
