#pragma once
// Texts are UTF-8 inside the program and UTF-16 at every Win32 call: the two conversions.

#include <string>
#include <string_view>

namespace vl::win32 {

// Invalid UTF-8 becomes U+FFFD, invalid UTF-16 (a lone surrogate) likewise.
std::wstring to_wide(std::string_view text);
std::string to_utf8(std::wstring_view text);

}  // namespace vl::win32
