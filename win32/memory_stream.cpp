// fmemopen for Windows (declared in win32/compat/stdio.h): the bytes go into a temporary file
// that Windows deletes when the stream is closed, and the stream reads them from there.

#include <windows.h>
// windows.h first: the C runtime's handle functions need its types.
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

HANDLE temporary_file() {
    wchar_t directory[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, directory);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(directory, L"vlm", 0, path) == 0) {
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

bool write_all(HANDLE file, const char* data, size_t size) {
    while (size > 0) {
        const DWORD chunk = size > (1U << 30) ? (1U << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

extern "C" FILE* fmemopen(void* buffer, size_t size, const char* mode) {
    if (mode == nullptr || mode[0] != 'r' || std::strchr(mode, '+') != nullptr ||
        (buffer == nullptr && size > 0)) {
        errno = EINVAL;
        return nullptr;
    }
    const HANDLE file = temporary_file();
    if (file == INVALID_HANDLE_VALUE) {
        errno = EIO;
        return nullptr;
    }
    if (!write_all(file, static_cast<const char*>(buffer), size) ||
        SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        CloseHandle(file);
        errno = EIO;
        return nullptr;
    }
    // The descriptor takes the handle over, binary as every descriptor not asked for text.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (fd < 0) {
        CloseHandle(file);
        errno = EIO;
        return nullptr;
    }
    FILE* stream = _fdopen(fd, "rb");
    if (stream == nullptr) {
        _close(fd);
    }
    return stream;
}
