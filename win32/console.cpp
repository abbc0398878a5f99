#include "win32/console.h"

#include <windows.h>

namespace vl::win32 {

void use_utf8_console() {
    SetConsoleOutputCP(CP_UTF8);
}

}  // namespace vl::win32
