// The user and the process as POSIX tells them: the password database, the XDG base
// directories, getcwd(3), localtime_r(3) and isatty(3).

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/user_environment.h"

namespace vl {
namespace {

constexpr const char* kStateUnderHome = "/.local/state";
constexpr const char* kConfigUnderHome = "/.config";
// getcwd(3) is asked with a buffer this large first, then with twice as much while too small.
constexpr std::size_t kFirstDirectoryBuffer = 4096;

// An environment variable that names an absolute path, else "".
std::string absolute_path_from(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

UserIdentity current_user() {
    UserIdentity user;
    const uid_t uid = ::geteuid();
    user.administrator = uid == 0;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        user.name = found->pw_name;
    }
    return user;
}

std::string user_state_directory() {
    if (std::string state_home = absolute_path_from("XDG_STATE_HOME"); !state_home.empty()) {
        return state_home;
    }
    const std::string home = absolute_path_from("HOME");
    return home.empty() ? std::string() : home + kStateUnderHome;
}

std::string user_config_directory() {
    if (std::string config_home = absolute_path_from("XDG_CONFIG_HOME"); !config_home.empty()) {
        return config_home;
    }
    const std::string home = absolute_path_from("HOME");
    return home.empty() ? std::string() : home + kConfigUnderHome;
}

std::string current_directory() {
    std::vector<char> buffer(kFirstDirectoryBuffer);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::tm local_time(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    return local;
}

bool is_terminal(StandardStream stream) {
    const int fd = stream == StandardStream::Input    ? STDIN_FILENO
                   : stream == StandardStream::Output ? STDOUT_FILENO
                                                      : STDERR_FILENO;
    return ::isatty(fd) == 1;
}

}  // namespace vl
