#pragma once
// The program's UTF-8 texts at the wide-character calls of Windows, through the back end's
// conversions, and the text of a window.

#include <windows.h>

#include <string>
#include <string_view>

#include "win32/wide_text.h"

namespace vl::win32gui {

using win32::to_wide;
inline std::string from_wide(std::wstring_view wide) {
    return win32::to_utf8(wide);
}
// The text of a window or control, whatever its length.
std::wstring window_text(HWND window);

}  // namespace vl::win32gui
