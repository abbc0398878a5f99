#include "app/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace vl {
namespace {

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string system_reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Attempts at a free temporary name before giving up.
constexpr int kTemporaryNameTries = 100;

// A new file beside path, created exclusively (the umask applies to mode); -1 with errno set.
int open_temporary(const std::string& path, mode_t mode, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        name = directory_of(path) + "/.vlsetup-" + std::to_string(::getpid()) + "-" +
               std::to_string(random()) + ".tmp";
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// A complete, synced temporary file beside path holding text; its name, or "" with error set.
std::string write_temporary(const std::string& path, std::string_view text, mode_t mode,
                            std::string& error) {
    std::string name;
    const int fd = open_temporary(path, mode, name);
    if (fd < 0) {
        error = system_reason(directory_of(path));
        return {};
    }
    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    if (!ok) {
        error = system_reason(path);
    }
    if (::close(fd) != 0 && ok) {
        error = system_reason(path);
        ok = false;
    }
    if (!ok) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

}  // namespace

bool create_file(const std::string& path, std::string_view text, mode_t mode, std::string& error,
                 bool& error_exists) {
    error_exists = false;
    const std::string temporary = write_temporary(path, text, mode, error);
    if (temporary.empty()) {
        return false;
    }
    // link() gives the complete file its name only where the name is free.
    const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
    if (!linked) {
        error_exists = errno == EEXIST;
        error = system_reason(path);
    }
    ::unlink(temporary.c_str());
    return linked;
}

}  // namespace vl
