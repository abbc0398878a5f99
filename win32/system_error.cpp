#include "win32/system_error.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "resources/texts.h"
#include "win32/wide_text.h"

namespace vl::win32 {

namespace {

// The system's text for a code in one language (0: the system's own choice), "" when it has
// none there; without the line end and full stop Windows puts after it.
std::wstring formatted_message(uint32_t code, DWORD language) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string system_message(uint32_t code) {
    // An English run asks for the system's English text, which a system of another language
    // may not have; then, as in a German run, the system's own language.
    std::wstring text;
    if (current_language() == Language::English) {
        text = formatted_message(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    }
    if (text.empty()) {
        text = formatted_message(code, 0);
    }
    char number[64];
    std::snprintf(number, sizeof number, vl::text(TextId::WinSystemErrorCode).data(),
                  static_cast<unsigned>(code));
    return text.empty() ? std::string(number) : to_utf8(text) + " (" + number + ")";
}

int errno_of(uint32_t code) {
    switch (code) {
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
            return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
            return EBUSY;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_DEVICE_REMOVED:
        case ERROR_NOT_READY:
            return ENODEV;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        default:
            return EIO;
    }
}

int serial_open_errno_of(uint32_t code) {
    return code == ERROR_ACCESS_DENIED ? EBUSY : errno_of(code);
}

}  // namespace vl::win32
