#include "win32/parallel_port.h"

#include <windows.h>

#include "platform/file_system.h"
#include "win32/wide_text.h"

namespace vl::win32 {

std::string system_directory() {
    wchar_t directory[MAX_PATH + 1];
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH + 1);
    return length == 0 || length > MAX_PATH ? std::string() : to_utf8({directory, length});
}

bool parallel_port_driver_present(const std::string& directory) {
    const std::string in = directory.empty() ? system_directory() : directory;
    return !in.empty() &&
           path_kind(in + "\\" + kParallelPortDriver, Links::Follow) == PathKind::RegularFile;
}

}  // namespace vl::win32
