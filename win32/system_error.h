#pragma once
// Windows' reasons for a failure, as the rest of the program understands them.

#include <cstdint>
#include <string>

namespace vl::win32 {

// The system's own text for a GetLastError code (FormatMessageW), in UTF-8, without the line
// end Windows puts after it, followed by the code: "Zugriff verweigert (Windows error 5)".
std::string system_message(uint32_t code);

// The errno of the same meaning as a GetLastError code, so that the program tells its failures
// apart as it does on Linux: no right (EACCES), not there (ENOENT), exists (EEXIST), ... EIO
// for any other failure.
int errno_of(uint32_t code);

// The same for the open of a serial port: there Windows gives ERROR_ACCESS_DENIED when another
// program holds the port, which is EBUSY to the program.
int serial_open_errno_of(uint32_t code);

}  // namespace vl::win32
