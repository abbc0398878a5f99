#pragma once
// The program's texts are UTF-8; Windows' wide-character calls and the in-memory templates take
// UTF-16. Both directions, without the system's help, so that the templates can be built and
// checked on any system.

#include <string>
#include <string_view>

namespace vl::win32gui {

// Malformed UTF-8 (a stray continuation byte, a cut sequence, an overlong form, a surrogate)
// becomes U+FFFD, one for each byte that cannot start a character, so nothing is dropped unseen.
std::u16string to_utf16(std::string_view text);
// An unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::u16string_view text);

}  // namespace vl::win32gui
