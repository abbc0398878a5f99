#include "core/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace vl {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
// Names for the new file are drawn at random; one taken by someone else is skipped.
constexpr int kNameAttempts = 64;

ReplaceResult system_failure() {
    return {ReplaceFailure::System, errno};
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }
    // Closes now and tells whether everything written reached the file.
    bool close_checked() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// What has the name now: nothing (exists false), a regular file with its permissions, or
// something else (false). A link counts as itself, not as what it points to.
bool regular_or_absent(int directory, const std::string& name, bool& exists, mode_t& mode) {
    struct stat info {};
    if (::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        exists = false;
        return errno == ENOENT;
    }
    exists = true;
    mode = info.st_mode & kPermissionBits;
    return S_ISREG(info.st_mode);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file beside the target, ".name.XXXXXX", created only where no name exists; mode is
// narrowed by the umask.
int create_beside(int directory, const std::string& name, mode_t mode, std::string& new_name) {
    std::random_device seed;
    std::mt19937 draw(seed());
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kDigits - 2);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        new_name = "." + name + ".";
        for (int i = 0; i < 6; ++i) {
            new_name += kDigits[pick(draw)];
        }
        const int fd = ::openat(directory, new_name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The directory of path, open, and the name in it; NotRegularFile for a path that names no file.
struct Target {
    Descriptor directory{-1};
    std::string name;
};

ReplaceResult open_target(const std::string& path, Target& target) {
    const std::size_t slash = path.rfind('/');
    const std::string directory_path = slash == std::string::npos ? "."
                                       : slash == 0               ? "/"
                                                                  : path.substr(0, slash);
    target.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (target.name.empty() || target.name == "." || target.name == "..") {
        return {ReplaceFailure::NotRegularFile, 0};
    }
    target.directory.reset(::open(directory_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return target.directory.get() < 0 ? system_failure() : ReplaceResult{};
}

// Writes bytes into a new synced file beside the target, its name in new_name; permissions, when
// given, replace those it was created with.
ReplaceResult write_beside(const Target& target, std::string_view bytes, mode_t create_mode,
                           const mode_t* permissions, std::string& new_name) {
    Descriptor file(create_beside(target.directory.get(), target.name, create_mode, new_name));
    if (file.get() < 0) {
        return system_failure();
    }
    if (!write_all(file.get(), bytes) ||
        (permissions != nullptr && ::fchmod(file.get(), *permissions) != 0) ||
        ::fsync(file.get()) != 0 || !file.close_checked()) {
        const ReplaceResult failure = system_failure();
        ::unlinkat(target.directory.get(), new_name.c_str(), 0);
        return failure;
    }
    return {};
}

}  // namespace

ReplaceResult replace_file(const std::string& path, std::string_view bytes) {
    Target target;
    if (const ReplaceResult opened = open_target(path, target); !opened.ok()) {
        return opened;
    }
    const int directory = target.directory.get();
    bool exists = false;
    mode_t mode = 0;
    if (!regular_or_absent(directory, target.name, exists, mode)) {
        return exists ? ReplaceResult{ReplaceFailure::NotRegularFile, 0} : system_failure();
    }
    std::string new_name;
    if (const ReplaceResult written =
            write_beside(target, bytes, kNewFileMode, exists ? &mode : nullptr, new_name);
        !written.ok()) {
        return written;
    }
    const auto discard_new_file = [&](ReplaceResult failure) {
        ::unlinkat(directory, new_name.c_str(), 0);
        return failure;
    };
    // Looked at once more: something other than a file put there meanwhile is not replaced.
    bool still_exists = false;
    mode_t still_mode = 0;
    if (!regular_or_absent(directory, target.name, still_exists, still_mode)) {
        return discard_new_file(still_exists ? ReplaceResult{ReplaceFailure::NotRegularFile, 0}
                                             : system_failure());
    }
    // rename takes the name itself: whatever holds it is replaced, never followed.
    if (::renameat(directory, new_name.c_str(), directory, target.name.c_str()) != 0) {
        return discard_new_file(system_failure());
    }
    // The new name on the disk too; a directory that refuses this keeps it anyway.
    static_cast<void>(::fsync(directory));
    return {};
}

ReplaceResult create_new_file(const std::string& path, std::string_view bytes, mode_t mode) {
    Target target;
    if (const ReplaceResult opened = open_target(path, target); !opened.ok()) {
        return opened;
    }
    const int directory = target.directory.get();
    std::string new_name;
    if (const ReplaceResult written = write_beside(target, bytes, mode, nullptr, new_name);
        !written.ok()) {
        return written;
    }
    // linkat gives the complete file its name only where the name is free.
    const ReplaceResult linked =
        ::linkat(directory, new_name.c_str(), directory, target.name.c_str(), 0) == 0
            ? ReplaceResult{}
            : system_failure();
    ::unlinkat(directory, new_name.c_str(), 0);
    if (linked.ok()) {
        // As above: the name on the disk where the directory allows it.
        static_cast<void>(::fsync(directory));
    }
    return linked;
}

}  // namespace vl
