#pragma once
// Files written whole or not at all: the text goes to a new file beside the target, created
// exclusively, and only a complete, synced file takes the target's name. A reader never sees
// half a file, and a crash leaves the old one.

#include <sys/types.h>
#include <string>
#include <string_view>

namespace vl {

// Replaces (or creates) path with text; mode for a new file before the umask. False with the
// reason in error.
[[nodiscard]] bool replace_file(const std::string& path, std::string_view text, mode_t mode,
                                std::string& error);

// Creates path with text, never replacing a file of that name. False with the reason in error;
// error_exists tells that the name was taken.
[[nodiscard]] bool create_file(const std::string& path, std::string_view text, mode_t mode,
                               std::string& error, bool& error_exists);

}  // namespace vl
