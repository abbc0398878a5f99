// The file services over the Win32 API: CreateFileW without following a reparse point (the
// links of NTFS), a new file beside the target that takes its name with MoveFileExW, and a
// named mutex per directory for the change lock. Paths arrive as UTF-8 with '/' or '\' between
// their parts and go to Windows as UTF-16 with '\'.

#include <windows.h>
// windows.h first: the C runtime's handle functions need its types.
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/file_system.h"
#include "resources/texts.h"
#include "win32/system_error.h"
#include "win32/wide_text.h"

namespace vl {
namespace {

// Names for the new file beside a target are drawn at random; one taken by someone else is
// skipped.
constexpr int kNameAttempts = 64;

// DOS device names, which name a device in every directory ("C:\sets\COM1.json" is the port).
constexpr const char* kDeviceNames[] = {"CON", "PRN", "AUX", "NUL"};
constexpr const char* kNumberedDeviceNames[] = {"COM", "LPT"};

FileErrorKind kind_of(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS:
            return FileErrorKind::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_DIRECTORY:
            return FileErrorKind::NotFound;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return FileErrorKind::NameTaken;
        case ERROR_CANT_RESOLVE_FILENAME:
            return FileErrorKind::Link;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return FileErrorKind::WouldBlock;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_PRIVILEGE_NOT_HELD:
            return FileErrorKind::AccessDenied;
        case ERROR_FILE_TOO_LARGE:
            return FileErrorKind::TooLarge;
        default:
            return FileErrorKind::Other;
    }
}

FileError system_error(DWORD code) {
    return {kind_of(code), win32::system_message(code)};
}

// The failure GetLastError holds now.
FileError system_error() {
    return system_error(GetLastError());
}

// A refusal of the file services in their own words.
FileError refused(FileErrorKind kind, TextId reason) {
    return {kind, std::string(text(reason))};
}

FileError link_refused() {
    return refused(FileErrorKind::Link, TextId::LineFileIsLink);
}

// Closes a handle when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE) {
        if (valid()) {
            CloseHandle(handle_);
        }
        handle_ = handle;
    }
    HANDLE release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

  private:
    HANDLE handle_;
};

std::wstring windows_path(const std::string& path) {
    std::wstring wide = win32::to_wide(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

std::size_t name_start(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? 0 : separator + 1;
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// True when the last part of path is a DOS device name, with or without an extension, or
// when path is in the device namespace (\\.\, \\?\ with a device): opening either reaches a
// device, and opening a serial port moves its modem lines.
bool names_a_device(const std::string& path) {
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) {
        return true;
    }
    std::string name = upper(path.substr(name_start(path)));
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    for (const char* device : kDeviceNames) {
        if (name == device) {
            return true;
        }
    }
    for (const char* device : kNumberedDeviceNames) {
        if (name.size() == 4 && name.rfind(device, 0) == 0 && name[3] >= '1' && name[3] <= '9') {
            return true;
        }
    }
    return false;
}

FileError device_refused() {
    return refused(FileErrorKind::NotRegularFile, TextId::LineFileIsDevice);
}

// What has the name, as itself (a reparse point is not followed): its attributes, or
// INVALID_FILE_ATTRIBUTES with GetLastError telling why.
DWORD attributes_of(const std::string& path) {
    return GetFileAttributesW(windows_path(path).c_str());
}

FileError not_regular(DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return link_refused();
    }
    return refused(FileErrorKind::NotRegularFile, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                                                      ? TextId::LineFileIsDirectory
                                                      : TextId::LineFileNotRegular);
}

// Judged on the open handle, so that a name changed meanwhile cannot lead elsewhere.
FileError regular_handle(HANDLE handle, Links links) {
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        return device_refused();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        return system_error();
    }
    const bool is_link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (is_link && links == Links::Refuse)) {
        return not_regular(info.dwFileAttributes);
    }
    return {};
}

// A handle of the regular file at path, or an invalid one with error set.
HANDLE open_regular_handle(const std::string& path, FileAccess access, Links links,
                           FileCreation creation, FileError& error) {
    if (names_a_device(path)) {
        error = device_refused();
        return INVALID_HANDLE_VALUE;
    }
    if (creation == FileCreation::ExistingOnly) {
        const DWORD attributes = attributes_of(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            error = system_error();
            return INVALID_HANDLE_VALUE;
        }
        const bool is_link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || (is_link && links == Links::Refuse)) {
            error = not_regular(attributes);
            return INVALID_HANDLE_VALUE;
        }
    }
    const DWORD rights =
        access == FileAccess::ReadOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // Others may read and replace the file meanwhile, as on Linux; the handle keeps what it
    // opened.
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const DWORD disposition = creation == FileCreation::NewOnly ? CREATE_NEW : OPEN_EXISTING;
    const DWORD flags =
        FILE_ATTRIBUTE_NORMAL | (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    Handle handle(CreateFileW(windows_path(path).c_str(), rights, sharing, nullptr, disposition,
                              flags, nullptr));
    if (!handle.valid()) {
        error = system_error();
        return INVALID_HANDLE_VALUE;
    }
    error = regular_handle(handle.get(), links);
    return error.ok() ? handle.release() : INVALID_HANDLE_VALUE;
}

bool write_all(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

std::string directory_of(const std::string& path) {
    const std::size_t start = name_start(path);
    if (start == 0) {
        return ".";
    }
    // "C:\x" and "\x" keep their separator: the directory is the root.
    const bool root = start == 1 || (start == 3 && path[1] == ':');
    return path.substr(0, root ? start : start - 1);
}

// The new file beside target: ".name.XXXXXX" in its directory, created only where no name
// exists, written whole and on the disk. Its path in new_path.
FileError write_beside(const std::string& target, std::string_view bytes, std::string& new_path) {
    const std::size_t start = name_start(target);
    const std::string name = target.substr(start);
    if (name.empty() || name == "." || name == "..") {
        return refused(FileErrorKind::NotRegularFile, TextId::LineFileIsDirectory);
    }
    std::random_device seed;
    std::mt19937 draw(seed());
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kDigits - 2);
    Handle file;
    for (int attempt = 0; attempt < kNameAttempts && !file.valid(); ++attempt) {
        new_path = target.substr(0, start) + "." + name + ".";
        for (int i = 0; i < 6; ++i) {
            new_path += kDigits[pick(draw)];
        }
        file.reset(CreateFileW(windows_path(new_path).c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() && GetLastError() != ERROR_FILE_EXISTS) {
            return system_error();
        }
    }
    if (!file.valid()) {
        return system_error(ERROR_FILE_EXISTS);
    }
    if (!write_all(file.get(), bytes) || !FlushFileBuffers(file.get())) {
        const FileError failure = system_error();
        file.reset();
        DeleteFileW(windows_path(new_path).c_str());
        return failure;
    }
    file.reset();
    return {};
}

// Nothing (found false) or a regular file has the target's name, looked at as itself; not ok
// for anything else.
FileError regular_or_absent(const std::string& path, bool& found) {
    if (names_a_device(path)) {
        return device_refused();
    }
    const DWORD attributes = attributes_of(path);
    found = attributes != INVALID_FILE_ATTRIBUTES;
    if (!found) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND ? FileError{} : system_error(code);
    }
    const bool regular =
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    return regular ? FileError{} : not_regular(attributes);
}

// The new file takes the target's name: replacing what has it, or only where nothing does.
FileError move_into_place(const std::string& new_path, const std::string& target, bool replace) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExW(windows_path(new_path).c_str(), windows_path(target).c_str(), flags)) {
        return {};
    }
    const FileError failure = system_error();
    DeleteFileW(windows_path(new_path).c_str());
    return failure;
}

// Holds a named mutex, one for each directory, for as long as it lives.
class MutexLock : public FileChangeLock {
  public:
    explicit MutexLock(HANDLE mutex) : mutex_(mutex) {}
    ~MutexLock() override { ReleaseMutex(mutex_.get()); }

  private:
    Handle mutex_;
};

// The full path of path as Windows resolves it; empty when it cannot.
std::wstring full_path_of(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length + 1);
        length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    full.resize(length < full.size() ? length : 0);
    return full;
}

// The mutex's name: the directory's full path, without case, hashed (FNV-1a), since a name
// may hold no '\' and is short.
std::wstring lock_name_for(const std::string& directory) {
    const std::wstring wide = windows_path(directory);
    std::wstring full = full_path_of(wide);
    if (full.empty()) {
        full = wide;
    }
    CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    uint64_t hash = 14695981039346656037ULL;
    for (wchar_t c : full) {
        hash = (hash ^ static_cast<uint64_t>(c)) * 1099511628211ULL;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Local\\vlsetup-change-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

}  // namespace

OpenFile open_regular_file(const std::string& path, FileAccess access, Links links,
                           FileCreation creation, FileError& error) {
    Handle handle(open_regular_handle(path, access, links, creation, error));
    if (!handle.valid()) {
        return nullptr;
    }
    // The C runtime's descriptor takes the handle over; it is binary unless asked for text.
    const int flags = access == FileAccess::ReadOnly ? 0x0000 /* _O_RDONLY */ : 0;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), flags);
    if (fd < 0) {
        error = refused(FileErrorKind::Other, TextId::WinFileNoDescriptor);
        return nullptr;
    }
    handle.release();
    const char* stream_mode = access == FileAccess::ReadOnly      ? "rb"
                              : creation == FileCreation::NewOnly ? "w+b"
                                                                  : "r+b";
    std::FILE* stream = _fdopen(fd, stream_mode);
    if (stream == nullptr) {
        _close(fd);
        error = refused(FileErrorKind::Other, TextId::WinFileNoStream);
        return nullptr;
    }
    error = {};
    return OpenFile(stream);
}

FileError read_regular_file(const std::string& path, Links links, std::size_t limit,
                            std::string& bytes) {
    bytes.clear();
    FileError error;
    Handle file(
        open_regular_handle(path, FileAccess::ReadOnly, links, FileCreation::ExistingOnly, error));
    if (!file.valid()) {
        return error;
    }
    // One byte more than the limit tells a file that is larger.
    const std::size_t wanted = limit + 1;
    bytes.resize(std::min<std::size_t>(wanted, 1 << 16));
    std::size_t got = 0;
    while (got < wanted) {
        if (got == bytes.size()) {
            bytes.resize(std::min(wanted, bytes.size() * 2));
        }
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1 << 30));
        DWORD count = 0;
        if (!ReadFile(file.get(), bytes.data() + got, chunk, &count, nullptr)) {
            bytes.clear();
            return system_error();
        }
        if (count == 0) {
            break;
        }
        got += count;
    }
    bytes.resize(std::min(got, limit));
    return got > limit ? refused(FileErrorKind::TooLarge, TextId::LineFileTooLarge) : FileError{};
}

bool truncate_open_file(std::FILE* file, long size) {
    return std::fflush(file) == 0 && _chsize_s(_fileno(file), size) == 0;
}

FileError replace_file(const std::string& path, std::string_view bytes) {
    bool found = false;
    if (FileError looked = regular_or_absent(path, found); !looked.ok()) {
        return looked;
    }
    std::string new_path;
    if (FileError written = write_beside(path, bytes, new_path); !written.ok()) {
        return written;
    }
    // Looked at once more: something other than a file put there meanwhile is not replaced.
    if (FileError looked = regular_or_absent(path, found); !looked.ok()) {
        DeleteFileW(windows_path(new_path).c_str());
        return looked;
    }
    return move_into_place(new_path, path, true);
}

FileError create_new_file(const std::string& path, std::string_view bytes, NewFileAccess access) {
    // A file made under the user's own directories is the user's alone by the rights it
    // inherits there; OwnerOnly asks for nothing more on Windows.
    static_cast<void>(access);
    if (names_a_device(path)) {
        return device_refused();
    }
    std::string new_path;
    if (FileError written = write_beside(path, bytes, new_path); !written.ok()) {
        return written;
    }
    return move_into_place(new_path, path, false);
}

FileError remove_file(const std::string& path) {
    if (names_a_device(path)) {
        return device_refused();
    }
    const DWORD attributes = attributes_of(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return system_error();
    }
    // A link to a directory is removed as a directory is; such a link is no file of ours.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return not_regular(attributes);
    }
    return DeleteFileW(windows_path(path).c_str()) ? FileError{} : system_error();
}

std::string absolute_path(const std::string& path) {
    return path.empty() ? std::string() : win32::to_utf8(full_path_of(windows_path(path)));
}

PathKind path_kind(const std::string& path, Links links) {
    if (names_a_device(path)) {
        return PathKind::Other;
    }
    const DWORD attributes = attributes_of(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? PathKind::Missing
                                                                            : PathKind::Unknown;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        if (links == Links::Refuse) {
            return PathKind::Link;
        }
        // What the link leads to, or Missing when it leads nowhere.
        Handle target(CreateFileW(windows_path(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!target.valid() || !GetFileInformationByHandle(target.get(), &info)) {
            return PathKind::Missing;
        }
        return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Directory
                                                                       : PathKind::RegularFile;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Directory
                                                        : PathKind::RegularFile;
}

DirectoryListing list_directory(const std::string& path) {
    DirectoryListing listing;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((windows_path(path) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // An empty directory on some file systems: no entry at all, not even "." and "..".
        if (code != ERROR_FILE_NOT_FOUND) {
            listing.error = system_error(code);
        }
        return listing;
    }
    do {
        const std::string name = win32::to_utf8(found.cFileName);
        if (name != "." && name != "..") {
            listing.names.push_back(name);
        }
    } while (FindNextFileW(search, &found));
    const DWORD code = GetLastError();
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES) {
        listing.error = system_error(code);
    }
    std::sort(listing.names.begin(), listing.names.end());
    return listing;
}

FileError make_private_directory(const std::string& path) {
    // The new directory inherits the rights of the one it is made in: under the user's own
    // directories (%LOCALAPPDATA%) that makes it the user's alone.
    return CreateDirectoryW(windows_path(path).c_str(), nullptr) ? FileError{} : system_error();
}

std::unique_ptr<FileChangeLock> lock_for_change(const std::string& path, FileError& error) {
    Handle mutex(CreateMutexW(nullptr, FALSE, lock_name_for(directory_of(path)).c_str()));
    if (!mutex.valid()) {
        error = system_error();
        return nullptr;
    }
    // WAIT_ABANDONED: its last holder ended without releasing it; it is this process's now.
    const DWORD waited = WaitForSingleObject(mutex.get(), INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        error = system_error();
        return nullptr;
    }
    error = {};
    return std::make_unique<MutexLock>(mutex.release());
}

}  // namespace vl
