// The file services over POSIX calls: open(2) with O_NOFOLLOW and O_NONBLOCK, a new file beside
// the target that takes its name with rename(2) or link(2), and flock(2) on the directory.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>

#include "platform/file_system.h"
#include "resources/texts.h"

namespace vl {
namespace {

constexpr mode_t kUsualNewFileMode = 0666;  // narrowed by the user's umask, as for any new file
constexpr mode_t kOwnerOnlyFileMode = 0600;
constexpr mode_t kPrivateDirectoryMode = 0700;
constexpr mode_t kPermissionBits = 07777;
// Names for the new file beside a target are drawn at random; one taken by someone else is
// skipped.
constexpr int kNameAttempts = 64;
constexpr std::size_t kFirstReadRoom = 1 << 16;

FileErrorKind kind_of(int error_number) {
    switch (error_number) {
        case 0:
            return FileErrorKind::None;
        case ENOENT:
        case ENOTDIR:
            return FileErrorKind::NotFound;
        case EEXIST:
            return FileErrorKind::NameTaken;
        case ELOOP:
            return FileErrorKind::Link;
        case EAGAIN:
            return FileErrorKind::WouldBlock;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileErrorKind::AccessDenied;
        case EFBIG:
            return FileErrorKind::TooLarge;
        default:
            return FileErrorKind::Other;
    }
}

FileError system_error(int error_number) {
    return {kind_of(error_number), std::system_category().message(error_number)};
}

// The failure errno holds now.
FileError system_error() {
    return system_error(errno);
}

TextId what_is(mode_t mode) {
    if (S_ISLNK(mode)) {
        return TextId::LineFileIsLink;
    }
    if (S_ISDIR(mode)) {
        return TextId::LineFileIsDirectory;
    }
    if (S_ISFIFO(mode)) {
        return TextId::LineFileIsFifo;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return TextId::LineFileIsDevice;
    }
    if (S_ISSOCK(mode)) {
        return TextId::LineFileIsSocket;
    }
    return TextId::LineFileNotRegular;
}

FileError refused(FileErrorKind kind, TextId reason) {
    return {kind, std::string(text(reason))};
}

FileError not_regular(mode_t mode) {
    return refused(S_ISLNK(mode) ? FileErrorKind::Link : FileErrorKind::NotRegularFile,
                   what_is(mode));
}

FileError link_refused() {
    return refused(FileErrorKind::Link, TextId::LineFileIsLink);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(-1); }
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);  // read-only or already synced: nothing to lose when close fails
        }
        fd_ = fd;
    }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now and tells whether everything written reached the file.
    bool close_checked() { return ::close(release()) == 0; }

  private:
    int fd_;
};

int status_of(const std::string& path, Links links, struct stat& info) {
    return links == Links::Follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
}

// A descriptor of the regular file at path, or -1 with error set. What has the name is looked
// at before the open, so that a device or a FIFO is never opened (opening a serial port moves
// its modem lines), and again on the descriptor, since the name may lead elsewhere by then.
int open_regular_descriptor(const std::string& path, FileAccess access, Links links,
                            FileCreation creation, FileError& error) {
    struct stat info {};
    if (creation == FileCreation::ExistingOnly) {
        if (status_of(path, links, info) != 0) {
            error = system_error();
            return -1;
        }
        if (!S_ISREG(info.st_mode)) {
            error = not_regular(info.st_mode);
            return -1;
        }
    }
    int flags = (access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC;
    flags |= links == Links::Refuse ? O_NOFOLLOW : 0;
    flags |= creation == FileCreation::NewOnly ? O_CREAT | O_EXCL : 0;
    Descriptor fd(::open(path.c_str(), flags, kUsualNewFileMode));
    if (fd.get() < 0) {
        error = errno == ELOOP && links == Links::Refuse ? link_refused() : system_error();
        return -1;
    }
    if (::fstat(fd.get(), &info) != 0) {
        error = system_error();
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = not_regular(info.st_mode);
        return -1;
    }
    error = {};
    return fd.release();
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

// The directory of a target, open, and the target's name in it.
struct Target {
    Descriptor directory{-1};
    std::string name;
};

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

FileError open_target(const std::string& path, Target& target) {
    const std::size_t slash = path.rfind('/');
    target.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (target.name.empty() || target.name == "." || target.name == "..") {
        return refused(FileErrorKind::NotRegularFile, TextId::LineFileIsDirectory);
    }
    target.directory.reset(::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return target.directory.get() < 0 ? system_error() : FileError{};
}

// What has the target's name: nothing (found false), or a regular file with its status, which
// is looked at as itself, never followed. Not ok for anything else.
FileError regular_or_absent(const Target& target, bool& found, struct stat& info) {
    found = ::fstatat(target.directory.get(), target.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found) {
        return errno == ENOENT ? FileError{} : system_error();
    }
    return S_ISREG(info.st_mode) ? FileError{} : not_regular(info.st_mode);
}

// A new file beside the target, ".name.XXXXXX", created only where no name exists; mode is
// narrowed by the umask.
int create_beside(const Target& target, mode_t mode, std::string& new_name) {
    std::random_device seed;
    std::mt19937 draw(seed());
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kDigits - 2);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        new_name = "." + target.name + ".";
        for (int i = 0; i < 6; ++i) {
            new_name += kDigits[pick(draw)];
        }
        const int fd = ::openat(target.directory.get(), new_name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The replaced file's owner and permissions on the new one. A file of another user keeps its
// owner only where this process may give it away (root); otherwise nothing is replaced, since
// the owner would lose a file they may be unable to read. A group this user cannot give is
// left as the new file got it: the file stays its owner's.
FileError keep_owner_and_permissions(int fd, const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && old.st_uid != ::geteuid()) {
            return refused(FileErrorKind::AccessDenied, TextId::LineFileOfAnotherUser);
        }
    }
    return ::fchmod(fd, old.st_mode & kPermissionBits) == 0 ? FileError{} : system_error();
}

// Writes bytes into a new synced file beside the target, its name in new_name; an old file's
// owner and permissions, when given, replace those it was created with.
FileError write_beside(const Target& target, std::string_view bytes, mode_t create_mode,
                       const struct stat* old, std::string& new_name) {
    Descriptor file(create_beside(target, create_mode, new_name));
    if (file.get() < 0) {
        return system_error();
    }
    FileError failure = old != nullptr ? keep_owner_and_permissions(file.get(), *old) : FileError{};
    if (failure.ok() &&
        (!write_all(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.close_checked())) {
        failure = system_error();
    }
    if (!failure.ok()) {
        file.reset(-1);
        ::unlinkat(target.directory.get(), new_name.c_str(), 0);
    }
    return failure;
}

// The new name on the disk too; a directory that refuses this keeps it anyway.
void sync_directory(const Target& target) {
    static_cast<void>(::fsync(target.directory.get()));
}

// Holds flock(2) on the directory of the file it was taken for.
class DirectoryLock : public FileChangeLock {
  public:
    explicit DirectoryLock(int fd) : directory_(fd) {}
    ~DirectoryLock() override = default;  // closing the directory releases the lock

  private:
    Descriptor directory_;
};

}  // namespace

OpenFile open_regular_file(const std::string& path, FileAccess access, Links links,
                           FileCreation creation, FileError& error) {
    const int fd = open_regular_descriptor(path, access, links, creation, error);
    if (fd < 0) {
        return nullptr;
    }
    const char* stream_mode = access == FileAccess::ReadOnly      ? "rb"
                              : creation == FileCreation::NewOnly ? "w+b"
                                                                  : "r+b";
    OpenFile file(::fdopen(fd, stream_mode));
    if (!file) {
        error = system_error();
        ::close(fd);
    }
    return file;
}

FileError read_regular_file(const std::string& path, Links links, std::size_t limit,
                            std::string& bytes) {
    bytes.clear();
    FileError error;
    const Descriptor fd(open_regular_descriptor(path, FileAccess::ReadOnly, links,
                                                FileCreation::ExistingOnly, error));
    if (fd.get() < 0) {
        return error;
    }
    // One byte beyond the limit tells whether the file goes on. The room grows as the file
    // fills it: a limit far above the usual size costs nothing for a small file.
    const std::size_t wanted = limit + 1;
    bytes.resize(std::min<std::size_t>(wanted, kFirstReadRoom));
    std::size_t got = 0;
    while (got < wanted) {
        if (got == bytes.size()) {
            bytes.resize(std::min(wanted, bytes.size() * 2));
        }
        const ssize_t count = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (count > 0) {
            got += static_cast<std::size_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            // EAGAIN included: a read that would wait (a leased file) is no read.
            bytes.clear();
            return system_error();
        }
    }
    bytes.resize(std::min(got, limit));
    return got > limit ? refused(FileErrorKind::TooLarge, TextId::LineFileTooLarge) : FileError{};
}

bool truncate_open_file(std::FILE* file, long size) {
    return std::fflush(file) == 0 && ::ftruncate(::fileno(file), size) == 0;
}

FileError replace_file(const std::string& path, std::string_view bytes) {
    Target target;
    if (FileError opened = open_target(path, target); !opened.ok()) {
        return opened;
    }
    bool found = false;
    struct stat old {};
    if (FileError looked = regular_or_absent(target, found, old); !looked.ok()) {
        return looked;
    }
    std::string new_name;
    if (FileError written =
            write_beside(target, bytes, kUsualNewFileMode, found ? &old : nullptr, new_name);
        !written.ok()) {
        return written;
    }
    // Looked at once more: something other than a file put there meanwhile is not replaced.
    bool still_found = false;
    struct stat now {};
    FileError failure = regular_or_absent(target, still_found, now);
    // rename takes the name itself: whatever holds it is replaced, never followed.
    if (failure.ok() && ::renameat(target.directory.get(), new_name.c_str(), target.directory.get(),
                                   target.name.c_str()) != 0) {
        failure = system_error();
    }
    if (!failure.ok()) {
        ::unlinkat(target.directory.get(), new_name.c_str(), 0);
        return failure;
    }
    sync_directory(target);
    return {};
}

FileError create_new_file(const std::string& path, std::string_view bytes, NewFileAccess access) {
    Target target;
    if (FileError opened = open_target(path, target); !opened.ok()) {
        return opened;
    }
    const mode_t mode = access == NewFileAccess::OwnerOnly ? kOwnerOnlyFileMode : kUsualNewFileMode;
    std::string new_name;
    if (FileError written = write_beside(target, bytes, mode, nullptr, new_name); !written.ok()) {
        return written;
    }
    // linkat gives the complete file its name only where the name is free.
    const FileError linked = ::linkat(target.directory.get(), new_name.c_str(),
                                      target.directory.get(), target.name.c_str(), 0) == 0
                                 ? FileError{}
                                 : system_error();
    ::unlinkat(target.directory.get(), new_name.c_str(), 0);
    if (linked.ok()) {
        sync_directory(target);
    }
    return linked;
}

FileError remove_file(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        return {};
    }
    // Linux says EISDIR for a directory, POSIX allows EPERM: what has the name tells.
    const int failure = errno;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return not_regular(info.st_mode);
    }
    return system_error(failure);
}

std::string absolute_path(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return path;
    }
    std::string directory(256, '\0');
    while (::getcwd(directory.data(), directory.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        directory.resize(directory.size() * 2);
    }
    directory.resize(directory.find('\0'));
    return directory + (directory.ends_with('/') ? "" : "/") + path;
}

PathKind path_kind(const std::string& path, Links links) {
    struct stat info {};
    if (status_of(path, links, info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unknown;
    }
    if (S_ISREG(info.st_mode)) {
        return PathKind::RegularFile;
    }
    if (S_ISDIR(info.st_mode)) {
        return PathKind::Directory;
    }
    return S_ISLNK(info.st_mode) ? PathKind::Link : PathKind::Other;
}

DirectoryListing list_directory(const std::string& path) {
    DirectoryListing listing;
    DIR* directory = ::opendir(path.c_str());
    if (directory == nullptr) {
        listing.error = system_error();
        return listing;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            listing.names.push_back(name);
        }
        errno = 0;
    }
    if (errno != 0) {
        listing.error = system_error();
    }
    ::closedir(directory);
    std::sort(listing.names.begin(), listing.names.end());
    return listing;
}

FileError make_private_directory(const std::string& path) {
    return ::mkdir(path.c_str(), kPrivateDirectoryMode) == 0 ? FileError{} : system_error();
}

std::unique_ptr<FileChangeLock> lock_for_change(const std::string& path, FileError& error) {
    Descriptor directory(::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0) {
        error = system_error();
        return nullptr;
    }
    while (::flock(directory.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = system_error();
            return nullptr;
        }
    }
    error = {};
    return std::make_unique<DirectoryLock>(directory.release());
}

}  // namespace vl
