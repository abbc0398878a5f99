// Replacing a file the user named: a new or an existing regular file gets the bytes (the old
// one keeps its permissions), anything else in the name's place is refused and stays as it
// was, and no temporary file is left behind either way. Creating a new file takes only a free
// name.

#include "core/replace_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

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

// Checks replace_file and create_new_file against a real directory that each test makes for itself
// and that vanishes with the ScratchDirectory object. The helpers below put files there and read
// back bytes, permissions and names. A test sets up the entries, makes the calls, then compares
// both the reported result and what is left on disk. Comparing the full list of names is what
// reveals a forgotten temporary file or an entry that disappeared.
class ScratchDirectory {
  public:
    // mkdtemp replaces the X characters inside pattern itself, so pattern holds the real directory
    // name only after the call has succeeded.
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "vl_replace_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    // remove_all deletes symlinks themselves and does not follow them.
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    // Directory iteration has no defined order, so the names are sorted; expected lists must be
    // written in sorted order as well.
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

// Follows symlinks, and gives an empty string for a file that cannot be opened, so an empty result
// alone does not prove that the file exists.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the caller goes on.
void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// lstat looks at the entry itself, not at a link's target. The mask drops the file type bits and
// keeps the permissions with the setuid, setgid and sticky bits.
mode_t permissions(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// The umask can be read this way only by setting it, so it is 0 for a moment and then put back. It
// belongs to the whole process: a file created by another thread in between would get wider
// permissions.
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
    // With a umask of 022 this expects 0644.
    EXPECT_EQ(permissions(fresh), 0666 & ~current_umask());

    const fs::path old = dir.path() / "alt.csv";
    // Longer than the new content on purpose: overwriting in place without truncating would leave
    // its tail behind "neu\n".
    put(old, "a much longer old content that must not shine through");
    // Set explicitly so that the mode differs from what a new file gets under a common umask: 0640
    // here against 0644 with 022.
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
        ReplaceFailure failure;
        int error_number;
    };
    // A refusal because of the file type carries error number 0; only System failures carry an
    // errno value. The last two rows fail on the way to the name: one parent is absent, the other
    // is a regular file.
    const Case cases[] = {
        {"link.csv", ReplaceFailure::NotRegularFile, 0},
        // Writing through it would make the file it names.
        {"dangling.csv", ReplaceFailure::NotRegularFile, 0},
        {"folder.csv", ReplaceFailure::NotRegularFile, 0},
        {"pipe.csv", ReplaceFailure::NotRegularFile, 0},  // and no wait for a reader
        {"missing/x.csv", ReplaceFailure::System, ENOENT},
        {"target.csv/x.csv", ReplaceFailure::System, ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReplaceResult result = replace_file((dir.path() / c.name).string(), "new");
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.error_number, c.error_number);
    }
    // A path ending in a slash names the directory itself and is refused like any other directory.
    EXPECT_EQ(replace_file(dir.path().string() + "/", "new").failure,
              ReplaceFailure::NotRegularFile);
    EXPECT_EQ(contents(target), "keep");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.csv"));
    // is_symlink is needed here because fs::exists follows the link and would report false for a
    // dangling one.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.csv"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"dangling.csv", "folder.csv", "link.csv",
                                                     "pipe.csv", "target.csv"}));
}

TEST(CreateNewFile, TakesOnlyAFreeNameAndLeavesWhatHoldsOneAsItWas) {
    ScratchDirectory dir;
    const fs::path fresh = dir.path() / "satz.json";
    ASSERT_TRUE(create_new_file(fresh.string(), "{}\n", 0600).ok());
    EXPECT_EQ(contents(fresh), "{}\n");
    EXPECT_EQ(permissions(fresh), 0600 & ~current_umask());

    const fs::path target = dir.path() / "target.json";
    put(target, "keep");
    fs::create_symlink(dir.path() / "nowhere.json", dir.path() / "dangling.json");
    // satz.json is the file created above, so a second call with the same name has to fail. The
    // dangling link also counts as a taken name, although its target does not exist.
    for (const char* name : {"satz.json", "target.json", "dangling.json"}) {
        SCOPED_TRACE(name);
        const ReplaceResult result = create_new_file((dir.path() / name).string(), "new", 0600);
        EXPECT_EQ(result.failure, ReplaceFailure::System);
        EXPECT_EQ(result.error_number, EEXIST);
    }
    EXPECT_EQ(create_new_file((dir.path() / "missing/x.json").string(), "new", 0600).error_number,
              ENOENT);
    EXPECT_EQ(contents(fresh), "{}\n");
    EXPECT_EQ(contents(target), "keep");
    // Shows that the call did not create the link's target.
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere.json"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"dangling.json", "satz.json", "target.json"}));
}

}  // namespace
}  // namespace vl
