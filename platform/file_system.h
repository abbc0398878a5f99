#pragma once
// Files as the program uses them, on every system it runs on: reading a file without following a
// link or waiting for a device, replacing a file whole, creating a file under a name nobody holds,
// removing one, listing and making directories, and a lock that writers of one file take in turn.
// Paths are UTF-8 text, on Windows too (where the C and C++ libraries' own file functions would
// take a narrow path in the ANSI code page): every file of the program goes through here. Every
// failure says what kind it is and keeps the system's own words for it, so a message can name the
// reason without knowing the system.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

enum class FileErrorKind {
    None,
    NotFound,        // nothing has that name, or a directory on the way is missing
    NameTaken,       // something already has the name a new file was to take
    Link,            // a symbolic link has the name, and links are not followed here
    NotRegularFile,  // a directory, a device, a FIFO or a socket has the name
    WouldBlock,      // opening or reading it would wait (a FIFO, a lease, a device behind a link)
    AccessDenied,    // the system does not let this user do that
    TooLarge,        // the file holds more than the reader takes
    Other,           // any other refusal: the message says what
};

struct FileError {
    FileErrorKind kind = FileErrorKind::None;
    // The system's words for a refusal ("Permission denied"); for Link and NotRegularFile what
    // has the name ("a symbolic link", "a FIFO", "a directory"); "" when nothing failed.
    std::string message;

    bool ok() const { return kind == FileErrorKind::None; }
};

// Whether a symbolic link in the place of the file's own name is followed or refused. Links
// among the directories on the way are always followed.
enum class Links { Follow, Refuse };

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// A file open as a binary stdio stream; closed when it goes.
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

enum class FileAccess { ReadOnly, ReadWrite };
enum class FileCreation {
    ExistingOnly,  // opens only a file that is there
    NewOnly,       // creates the file, only where nothing has the name (usual permissions)
};

// Opens the regular file at path. Never waits: a FIFO or a device in its place is refused as
// NotRegularFile (judged on what was opened, so a name changed meanwhile cannot lead elsewhere),
// and an open that would block is WouldBlock. Reads from the stream never wait either.
[[nodiscard]] OpenFile open_regular_file(const std::string& path, FileAccess access, Links links,
                                         FileCreation creation, FileError& error);

// The bytes of the regular file at path, read as open_regular_file opens it, at most limit of
// them: TooLarge when the file holds more, bytes then holding its first limit bytes.
[[nodiscard]] FileError read_regular_file(const std::string& path, Links links, std::size_t limit,
                                          std::string& bytes);

// Ends the file open in file after its first size bytes, writing what the stream holds first.
[[nodiscard]] bool truncate_open_file(std::FILE* file, long size);

// Writes bytes as the file at path, whole or not at all: they go into a new file beside it that
// then takes the name in one step, on the disk before it does. An existing regular file is
// replaced and keeps its permissions and owner; where the owner cannot be kept (a file of another
// user) nothing is replaced and AccessDenied tells why. A link or anything but a regular file in
// the place is refused (Link, NotRegularFile), never followed or replaced. A new file gets the
// usual permissions of a new file.
[[nodiscard]] FileError replace_file(const std::string& path, std::string_view bytes);

enum class NewFileAccess {
    Usual,      // as any new file of this user (on POSIX: 0666 narrowed by the umask)
    OwnerOnly,  // this user alone may read and write it
};

// Writes bytes as the new file at path, never replacing anything of that name (NameTaken when
// the name is held). The file has its name only once it is whole and on the disk.
[[nodiscard]] FileError create_new_file(const std::string& path, std::string_view bytes,
                                        NewFileAccess access);

// Removes the name path from its directory: a file, or a link itself (never what it leads to).
// A directory is refused (NotRegularFile); NotFound when nothing has the name.
[[nodiscard]] FileError remove_file(const std::string& path);

// path as a full path, a relative one taken from the current directory (Windows also resolves
// its "." and ".." parts, as it does for every name); "" when there is no path or the system
// cannot tell the current directory.
std::string absolute_path(const std::string& path);

enum class PathKind { Missing, RegularFile, Directory, Link, Other, Unknown };

// What has the name path: with Links::Refuse a link counts as Link, with Links::Follow as what
// it leads to (Missing for a link that leads nowhere). Unknown when the system will not tell.
PathKind path_kind(const std::string& path, Links links);

struct DirectoryListing {
    FileError error;
    std::vector<std::string> names;  // every name but "." and "..", in byte order
};
DirectoryListing list_directory(const std::string& path);

// Makes the directory path for this user alone; NameTaken when something has that name.
[[nodiscard]] FileError make_private_directory(const std::string& path);

// Held while one process reads, changes and writes back the file it was taken for; every writer
// of that file takes it first, so that writers in parallel processes take turns and none loses
// another's change. Released when it goes.
class FileChangeLock {
  public:
    virtual ~FileChangeLock() = default;
};

// Waits for the change lock of the file at path (the file itself need not exist). Nothing, with
// the reason in error, when the lock cannot be taken.
[[nodiscard]] std::unique_ptr<FileChangeLock> lock_for_change(const std::string& path,
                                                              FileError& error);

}  // namespace vl
