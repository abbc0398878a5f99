#pragma once
// Writing a whole file, so that a failure never leaves half a file: the bytes go into a new file
// beside it, which then takes the name in one step. A file the user named replaces a regular file
// of that name and refuses a link or anything else in its place, never following or replacing
// it; a file of the program's own (a kept set) takes only a name nobody holds.

#include <sys/types.h>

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

// Writes bytes as the new file `path` with mode (narrowed by the umask), never replacing anything
// of that name: System with EEXIST when the name is taken. The contents are on the disk before
// they take the name.
[[nodiscard]] ReplaceResult create_new_file(const std::string& path, std::string_view bytes,
                                            mode_t mode);

}  // namespace vl
