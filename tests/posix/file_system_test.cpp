// The file services: replacing a file the user named (a new or an existing regular file gets
// the bytes, the old one keeps its permissions and owner, anything else in the name's place is
// refused and stays as it was, and no temporary file is left behind either way), creating a new
// file under a free name only, opening a file for reading without following a link or waiting
// for a FIFO or a device, removing a file, and the full path of a relative one.

#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vl {
namespace {

namespace fs = std::filesystem;

class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "vl_replace_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    fs::path path_;
};

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t permissions(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST(ReplaceFile, WritesANewFileAndReplacesARegularOneKeepingItsPermissions) {
    ScratchDirectory dir;
    const fs::path fresh = dir.path() / "lauf.csv";
    ASSERT_TRUE(replace_file(fresh.string(), "a;b\n1;2\n").ok());
    EXPECT_EQ(contents(fresh), "a;b\n1;2\n");
    EXPECT_EQ(permissions(fresh), 0666 & ~current_umask());

    const fs::path old = dir.path() / "alt.csv";
    put(old, "a much longer old content that must not shine through");
    ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
    ASSERT_TRUE(replace_file(old.string(), "neu\n").ok());
    EXPECT_EQ(contents(old), "neu\n");
    EXPECT_EQ(permissions(old), 0640u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"alt.csv", "lauf.csv"}));
}

TEST(ReplaceFile, RefusesWhatIsNoRegularFileAndLeavesItAsItWas) {
    ScratchDirectory dir;
    const fs::path target = dir.path() / "target.csv";
    put(target, "keep");
    fs::create_symlink(target, dir.path() / "link.csv");
    fs::create_symlink(dir.path() / "nowhere.csv", dir.path() / "dangling.csv");
    fs::create_directory(dir.path() / "folder.csv");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.csv").c_str(), 0600), 0);
    struct Case {
        const char* name;
        FileErrorKind kind;
        const char* message;
    };
    const Case cases[] = {
        {"link.csv", FileErrorKind::Link, "a symbolic link"},
        // Writing through it would make the file it names.
        {"dangling.csv", FileErrorKind::Link, "a symbolic link"},
        {"folder.csv", FileErrorKind::NotRegularFile, "a directory"},
        {"pipe.csv", FileErrorKind::NotRegularFile, "a FIFO"},  // and no wait for a reader
        {"missing/x.csv", FileErrorKind::NotFound, "No such file or directory"},
        {"target.csv/x.csv", FileErrorKind::NotFound, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileError result = replace_file((dir.path() / c.name).string(), "new");
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.message, c.message);
    }
    EXPECT_EQ(replace_file(dir.path().string() + "/", "new").kind, FileErrorKind::NotRegularFile);
    EXPECT_EQ(contents(target), "keep");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.csv"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"dangling.csv", "folder.csv", "link.csv",
                                                     "pipe.csv", "target.csv"}));
}

TEST(CreateNewFile, TakesOnlyAFreeNameAndLeavesWhatHoldsOneAsItWas) {
    ScratchDirectory dir;
    const fs::path fresh = dir.path() / "satz.json";
    ASSERT_TRUE(create_new_file(fresh.string(), "{}\n", NewFileAccess::OwnerOnly).ok());
    EXPECT_EQ(contents(fresh), "{}\n");
    EXPECT_EQ(permissions(fresh), 0600 & ~current_umask());

    const fs::path target = dir.path() / "target.json";
    put(target, "keep");
    fs::create_symlink(dir.path() / "nowhere.json", dir.path() / "dangling.json");
    for (const char* name : {"satz.json", "target.json", "dangling.json"}) {
        SCOPED_TRACE(name);
        const FileError result =
            create_new_file((dir.path() / name).string(), "new", NewFileAccess::OwnerOnly);
        EXPECT_EQ(result.kind, FileErrorKind::NameTaken);
    }
    EXPECT_EQ(
        create_new_file((dir.path() / "missing/x.json").string(), "new", NewFileAccess::Usual).kind,
        FileErrorKind::NotFound);
    EXPECT_EQ(contents(fresh), "{}\n");
    EXPECT_EQ(contents(target), "keep");
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere.json"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"dangling.json", "satz.json", "target.json"}));
}

// Root gives the new file the old one's owner, so that replacing another user's file leaves it
// theirs; a user who could not give it away is refused before anything changes.
TEST(ReplaceFile, KeepsTheOwnerOfAnotherUsersFileOrRefuses) {
    ScratchDirectory dir;
    const fs::path theirs = dir.path() / "backup.json";
    put(theirs, "their values");
    ASSERT_EQ(::chmod(theirs.c_str(), 0640), 0);
    constexpr uid_t kOtherUser = 4321;
    constexpr gid_t kOtherGroup = 4322;
    if (::chown(theirs.c_str(), kOtherUser, kOtherGroup) != 0) {
        GTEST_SKIP() << "this user cannot give a file to another user to set the case up";
    }
    ASSERT_TRUE(replace_file(theirs.string(), "new values").ok());
    struct stat info {};
    ASSERT_EQ(::stat(theirs.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherUser);
    EXPECT_EQ(info.st_gid, kOtherGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(contents(theirs), "new values");

    // The same replacement by a process that may not give files away, in a directory it may
    // write: refused, file unchanged.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = ::setgid(kOtherGroup + 1) == 0 && ::setuid(kOtherUser + 1) == 0;
        const FileError refused = replace_file(theirs.string(), "overwritten");
        ::_exit(dropped && refused.kind == FileErrorKind::AccessDenied ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(contents(theirs), "new values");
}

// Reading never follows a link where asked not to and never opens or waits for what is no
// regular file; the limit cuts a long file and says so.
TEST(ReadRegularFile, RefusesLinksFifosDevicesAndDirectoriesAndKeepsToTheLimit) {
    ScratchDirectory dir;
    const fs::path file = dir.path() / "vlsetup.ports";
    put(file, "COM5 /dev/ttyUSB0\n");
    fs::create_symlink(file, dir.path() / "link");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder");
    struct Case {
        std::string path;
        Links links;
        FileErrorKind kind;
        std::string message;
    };
    const Case cases[] = {
        {file.string(), Links::Refuse, FileErrorKind::None, ""},
        {(dir.path() / "link").string(), Links::Follow, FileErrorKind::None, ""},
        {(dir.path() / "link").string(), Links::Refuse, FileErrorKind::Link, "a symbolic link"},
        {(dir.path() / "fifo").string(), Links::Follow, FileErrorKind::NotRegularFile, "a FIFO"},
        {"/dev/null", Links::Follow, FileErrorKind::NotRegularFile, "a device"},
        {(dir.path() / "folder").string(), Links::Follow, FileErrorKind::NotRegularFile,
         "a directory"},
        {(dir.path() / "missing").string(), Links::Follow, FileErrorKind::NotFound,
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string bytes = "stale";
        const FileError error = read_regular_file(c.path, c.links, 1024, bytes);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(bytes, c.kind == FileErrorKind::None ? "COM5 /dev/ttyUSB0\n" : "");
        FileError open_error;
        const bool opened = open_regular_file(c.path, FileAccess::ReadOnly, c.links,
                                              FileCreation::ExistingOnly, open_error) != nullptr;
        EXPECT_EQ(opened, c.kind == FileErrorKind::None);
        EXPECT_EQ(open_error.kind, c.kind);
    }
    std::string bytes;
    EXPECT_EQ(read_regular_file(file.string(), Links::Refuse, 4, bytes).kind,
              FileErrorKind::TooLarge);
    EXPECT_EQ(bytes, "COM5");
    EXPECT_TRUE(read_regular_file(file.string(), Links::Refuse, 18, bytes).ok());
}

// A file of many reads comes whole, or cut at the limit, wherever that falls.
TEST(ReadRegularFile, ReadsALongFileWholeOrToTheLimit) {
    ScratchDirectory dir;
    std::string long_text;
    for (int i = 0; long_text.size() < 300000; ++i) {
        long_text += std::to_string(i) + '\n';
    }
    const fs::path file = dir.path() / "long.upd";
    put(file, long_text);
    for (const std::size_t limit :
         {std::size_t{1} << 20, long_text.size(), std::size_t{65536}, std::size_t{200001}}) {
        SCOPED_TRACE(limit);
        std::string bytes;
        const FileError error = read_regular_file(file.string(), Links::Refuse, limit, bytes);
        const bool whole = limit >= long_text.size();
        EXPECT_EQ(error.kind, whole ? FileErrorKind::None : FileErrorKind::TooLarge);
        EXPECT_EQ(bytes, long_text.substr(0, limit));
    }
}

// Removing takes the name away, of a file or of a link itself (what it leads to stays); a
// directory is no file to remove. Names are bytes: "Sätze für Müller.json" is one like any other.
TEST(RemoveFile, RemovesAFileOrALinkItselfAndNeverADirectory) {
    ScratchDirectory dir;
    const std::string named = "S\xC3\xA4tze f\xC3\xBCr M\xC3\xBCller.json";
    put(dir.path() / named, "{}");
    put(dir.path() / "target", "kept");
    fs::create_symlink(dir.path() / "target", dir.path() / "link");
    fs::create_directory(dir.path() / "sets");
    const struct {
        std::string name;
        FileErrorKind kind;
    } cases[] = {
        {named, FileErrorKind::None},
        {named, FileErrorKind::NotFound},
        {"link", FileErrorKind::None},
        {"sets", FileErrorKind::NotRegularFile},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(remove_file((dir.path() / c.name).string()).kind, c.kind) << c.name;
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"sets", "target"}));
    EXPECT_EQ(contents(dir.path() / "target"), "kept");
}

// A relative path is taken from the current directory, whatever its name; others stay as they are.
TEST(AbsolutePath, PutsTheCurrentDirectoryBeforeARelativePath) {
    ScratchDirectory dir;
    const fs::path user = dir.path() / "M\xC3\xBCller";
    fs::create_directory(user);
    const fs::path before = fs::current_path();
    fs::current_path(user);
    const std::string relative = absolute_path("V1011-1012.upd");
    const std::string nested = absolute_path("updates/V1011-1012.upd");
    fs::current_path(before);
    // The current directory as the system keeps it: links on the way to it resolved.
    const std::string current = fs::canonical(user).string();
    EXPECT_EQ(relative, current + "/V1011-1012.upd");
    EXPECT_EQ(nested, current + "/updates/V1011-1012.upd");
    EXPECT_EQ(absolute_path("/opt/V1011-1012.upd"), "/opt/V1011-1012.upd");
    EXPECT_EQ(absolute_path(""), "");
}

TEST(ListDirectory, NamesEveryEntryInByteOrderAndTellsAMissingDirectory) {
    ScratchDirectory dir;
    for (const char* name : {"b.json", ".hidden", "A.json"}) {
        put(dir.path() / name, "");
    }
    fs::create_directory(dir.path() / "sub");
    const DirectoryListing listing = list_directory(dir.path().string());
    EXPECT_TRUE(listing.error.ok());
    EXPECT_EQ(listing.names, (std::vector<std::string>{".hidden", "A.json", "b.json", "sub"}));
    const DirectoryListing missing = list_directory((dir.path() / "nowhere").string());
    EXPECT_EQ(missing.error.kind, FileErrorKind::NotFound);
    EXPECT_TRUE(missing.names.empty());
    EXPECT_EQ(path_kind((dir.path() / "sub").string(), Links::Follow), PathKind::Directory);
    EXPECT_EQ(path_kind((dir.path() / "nowhere").string(), Links::Follow), PathKind::Missing);
}

}  // namespace
}  // namespace vl
