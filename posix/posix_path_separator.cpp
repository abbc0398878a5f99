/*
 * Only the forward slash separates path parts here; a backslash is an ordinary character.
 */
#include "platform/path_separator.h"

namespace vl {

bool is_path_separator(char c) {
    return c == '/';
}

}  // namespace vl
