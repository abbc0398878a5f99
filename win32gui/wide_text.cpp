// UTF-8 and the wide characters of Windows, through the converter the templates use.

#include "win32gui/wide_text.h"

#include "win32gui/utf16_text.h"

namespace vl::win32gui {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::wstring to_wide(std::string_view utf8) {
    const std::u16string utf16 = to_utf16(utf8);
    return std::wstring(utf16.begin(), utf16.end());
}

std::string from_wide(std::wstring_view wide) {
    const std::u16string utf16(wide.begin(), wide.end());
    return to_utf8(utf16);
}

std::wstring window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace vl::win32gui
