#pragma once
// The program's UTF-8 texts at the wide-character calls of Windows, where wchar_t is UTF-16.

#include <windows.h>

#include <string>
#include <string_view>

namespace vl::win32gui {

std::wstring to_wide(std::string_view utf8);
std::string from_wide(std::wstring_view wide);
// The text of a window or control, whatever its length.
std::wstring window_text(HWND window);

}  // namespace vl::win32gui
