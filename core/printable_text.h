#pragma once
// Text from outside (a line of a file the user wrote, a name from a set file) shown on a
// terminal or in a window as plain characters: a control character in it could move the cursor,
// recolour the screen or rewrite the line before it.

#include <string>
#include <string_view>

namespace vl {

// text with every control character (C0, DEL and C1), every byte that is no part of a UTF-8
// character and every backslash written out: "\x1b", "\x7f", "\xc2\x9b", "\\". Printable
// characters, non-ASCII ones included, stay as they are.
std::string printable_text(std::string_view text);

}  // namespace vl
