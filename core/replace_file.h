#pragma once
// Writing a whole file the user named, so that a failure never leaves half a file: the bytes go
// into a new file beside it, which then takes the name in one step. A link or anything but a
// regular file in the name's place is refused, never followed or replaced.

#include <string>
#include <string_view>

namespace vl {

enum class ReplaceFailure {
    None,
    NotRegularFile,  // a link, a directory, a device or a pipe has that name
    System,          // the system refused a step; the error number tells why
};

struct ReplaceResult {
    ReplaceFailure failure = ReplaceFailure::None;
    int error_number = 0;  // errno of the refused step (System only)
    bool ok() const { return failure == ReplaceFailure::None; }
};

// Writes bytes as the file `path`. An existing regular file is replaced and keeps its
// permissions; a new one gets the usual ones (0666 narrowed by the umask). The new contents are
// on the disk before they take the name.
[[nodiscard]] ReplaceResult replace_file(const std::string& path, std::string_view bytes);

}  // namespace vl
