#pragma once
// A file created whole under a name nobody holds: the text goes to a new file beside it, created
// exclusively and synced, and only then takes the name, which a file already there keeps. The
// kept sets are written this way, so that no set ever replaces another.

#include <sys/types.h>
#include <string>
#include <string_view>

namespace vl {

// Creates path with text (mode before the umask), never replacing a file of that name. False
// with the reason in error; error_exists tells that the name was taken.
[[nodiscard]] bool create_file(const std::string& path, std::string_view text, mode_t mode,
                               std::string& error, bool& error_exists);

}  // namespace vl
