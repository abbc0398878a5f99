// The user and the process as Windows tells them: the account name, membership of the
// Administrators group, the user's local application data (%LOCALAPPDATA%) and roaming
// application data (%APPDATA%), the current
// directory, the local time and whether a standard stream is a console.

#include <windows.h>
// windows.h first: the shell's folder functions need its types.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <vector>

#include "platform/user_environment.h"
#include "win32/wide_text.h"

namespace vl {
namespace {

bool in_administrators_group() {
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administrators)) {
        return false;
    }
    BOOL member = FALSE;
    if (!CheckTokenMembership(nullptr, administrators, &member)) {
        member = FALSE;
    }
    FreeSid(administrators);
    return member != FALSE;
}

// An environment variable that names an absolute path ("C:\..." or "\\server\..."), else "".
std::string absolute_path_from(const wchar_t* variable) {
    const wchar_t* value = _wgetenv(variable);
    if (value == nullptr) {
        return {};
    }
    const std::wstring path(value);
    const bool absolute =
        (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') || path.rfind(L"\\\\", 0) == 0;
    return absolute ? win32::to_utf8(path) : std::string();
}

}  // namespace

UserIdentity current_user() {
    UserIdentity user;
    std::vector<wchar_t> name(256 + 1);
    DWORD length = static_cast<DWORD>(name.size());
    if (GetUserNameW(name.data(), &length) && length > 0) {
        user.name = win32::to_utf8(std::wstring(name.data(), length - 1));
    }
    user.administrator = in_administrators_group();
    return user;
}

namespace {

// The folder the variable names, else the known folder the shell keeps for it.
std::string folder_from(const wchar_t* variable, REFKNOWNFOLDERID known) {
    if (std::string named = absolute_path_from(variable); !named.empty()) {
        return named;
    }
    wchar_t* folder = nullptr;
    std::string path;
    if (SHGetKnownFolderPath(known, 0, nullptr, &folder) == S_OK) {
        path = win32::to_utf8(folder);
    }
    CoTaskMemFree(folder);
    return path;
}

}  // namespace

std::string user_state_directory() {
    return folder_from(L"LOCALAPPDATA", FOLDERID_LocalAppData);
}

// Settings follow the user from machine to machine: the roaming folder.
std::string user_config_directory() {
    return folder_from(L"APPDATA", FOLDERID_RoamingAppData);
}

std::string current_directory() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) {
        return {};
    }
    std::wstring directory(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, directory.data());
    if (length == 0 || length >= needed) {
        return {};
    }
    directory.resize(length);
    return win32::to_utf8(directory);
}

std::tm local_time(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

bool is_terminal(StandardStream stream) {
    const DWORD which = stream == StandardStream::Input    ? STD_INPUT_HANDLE
                        : stream == StandardStream::Output ? STD_OUTPUT_HANDLE
                                                           : STD_ERROR_HANDLE;
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace vl
