// The file services on Windows: whole replacement through a file beside the target, the
// exclusive create, binary streams, removal, full paths, the names that lead to a device instead
// of a file, and names beyond ASCII.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/file_system.h"
#include "tests/win32/temp_folder.h"
#include "win32/wide_text.h"

namespace vl::win32 {
namespace {

// Reads at most 1 MiB (1 << 20) and refuses links. A failed read is recorded with EXPECT, so the
// calling test runs on and compares whatever bytes came back.
std::string read_all(const std::string& path) {
    std::string bytes;
    const FileError error = read_regular_file(path, Links::Refuse, 1 << 20, bytes);
    EXPECT_TRUE(error.ok()) << path << ": " << error.message;
    return bytes;
}

// Bytes that a text-mode stream would change: CR LF, Ctrl-Z (end of a text file), NUL.
const std::string kAwkwardBytes("one\r\ntwo\nthree\x1a four\0five", 24);

TEST(Win32FileSystem, ReplaceWritesTheFileWholeAndLeavesNothingBeside) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder / "vlsetup.cfg";
    // The first call finds no file of that name and the second finds one, so both creating and
    // replacing are covered.
    ASSERT_TRUE(replace_file(path, "first").ok());
    EXPECT_EQ(read_all(path), "first");
    ASSERT_TRUE(replace_file(path, kAwkwardBytes).ok());
    EXPECT_EQ(read_all(path), kAwkwardBytes);
    const DirectoryListing listing = list_directory(folder.path());
    ASSERT_TRUE(listing.error.ok()) << listing.error.message;
    // The exact listing also shows that the file written beside the target is gone after both
    // replacements.
    EXPECT_EQ(listing.names, std::vector<std::string>{"vlsetup.cfg"});
}

TEST(Win32FileSystem, CreateNewNeverReplacesWhatHasTheName) {
    TempFolder folder;
    const std::string path = folder / "set.json";
    ASSERT_TRUE(create_new_file(path, "kept", NewFileAccess::OwnerOnly).ok());
    const FileError again = create_new_file(path, "other", NewFileAccess::OwnerOnly);
    EXPECT_EQ(again.kind, FileErrorKind::NameTaken) << again.message;
    // The refusal alone would not show that the first content survived the second call, so it is
    // read back.
    EXPECT_EQ(read_all(path), "kept");
    EXPECT_EQ(list_directory(folder.path()).names, std::vector<std::string>{"set.json"});
}

TEST(Win32FileSystem, StreamsAreBinaryBothWays) {
    TempFolder folder;
    const std::string path = folder / "temp.tmp";
    FileError error;
    {
        OpenFile file = open_regular_file(path, FileAccess::ReadWrite, Links::Refuse,
                                          FileCreation::NewOnly, error);
        ASSERT_NE(file, nullptr) << error.message;
        // fwrite may leave bytes in the stream's buffer. The inner block ends the stream's life
        // here, before read_all opens the same path.
        ASSERT_EQ(std::fwrite(kAwkwardBytes.data(), 1, kAwkwardBytes.size(), file.get()),
                  kAwkwardBytes.size());
    }
    EXPECT_EQ(read_all(path), kAwkwardBytes);
    OpenFile file = open_regular_file(path, FileAccess::ReadOnly, Links::Refuse,
                                      FileCreation::ExistingOnly, error);
    ASSERT_NE(file, nullptr) << error.message;
    // The buffer is larger than the data, so surplus bytes would show too. A text-mode read would
    // turn CR LF into LF and stop at Ctrl-Z, giving 13 bytes ("one", LF, "two", LF, "three").
    std::string back(64, '\0');
    back.resize(std::fread(back.data(), 1, back.size(), file.get()));
    EXPECT_EQ(back, kAwkwardBytes);
}

TEST(Win32FileSystem, TruncateEndsTheOpenFile) {
    TempFolder folder;
    const std::string path = folder / "vlsetup.cfg";
    ASSERT_TRUE(replace_file(path, "COM5 and more").ok());
    FileError error;
    OpenFile file = open_regular_file(path, FileAccess::ReadWrite, Links::Refuse,
                                      FileCreation::ExistingOnly, error);
    ASSERT_NE(file, nullptr) << error.message;
    ASSERT_TRUE(truncate_open_file(file.get(), 4));
    // The stream is released before the path is read again, so the check sees the file as it
    // stands after closing.
    file.reset();
    EXPECT_EQ(read_all(path), "COM5");
}

TEST(Win32FileSystem, NamesThatAreNoRegularFileAreRefusedBeforeAnyOpen) {
    TempFolder folder;
    ASSERT_TRUE(make_private_directory(folder / "sets").ok());
    // The kind is what the read must report. The replacement and the removal must report the same,
    // except where the read finds nothing.
    struct Case {
        std::string path;
        FileErrorKind kind;
    };
    const Case cases[] = {
        {folder / "missing.upd", FileErrorKind::NotFound},
        {folder / "sets", FileErrorKind::NotRegularFile},
        // DOS device names lead to the device in every folder, with any extension.
        {folder / "COM1", FileErrorKind::NotRegularFile},
        {folder / "com5.upd", FileErrorKind::NotRegularFile},
        {folder / "NUL.txt", FileErrorKind::NotRegularFile},
        {"\\\\.\\COM5", FileErrorKind::NotRegularFile},
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_EQ(read_regular_file(c.path, Links::Follow, 100, bytes).kind, c.kind) << c.path;
        // The order of the three calls matters for missing.upd: the read reports NotFound, this
        // call creates the file, and the removal below then has something to remove. The other
        // names are refused by all three calls.
        EXPECT_EQ(replace_file(c.path, "x").kind,
                  c.kind == FileErrorKind::NotFound ? FileErrorKind::None : c.kind)
            << c.path;
        EXPECT_EQ(remove_file(c.path).kind,
                  c.kind == FileErrorKind::NotFound ? FileErrorKind::None : c.kind)
            << c.path;
    }
}

TEST(Win32FileSystem, ReadTellsAFileLargerThanTheLimit) {
    TempFolder folder;
    const std::string path = folder / "big.upd";
    ASSERT_TRUE(replace_file(path, std::string(100, 'x')).ok());
    std::string bytes;
    EXPECT_EQ(read_regular_file(path, Links::Refuse, 99, bytes).kind, FileErrorKind::TooLarge);
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99. The failed read still hands
    // back the 99 bytes that fit.
    EXPECT_EQ(bytes.size(), 99U);
    EXPECT_TRUE(read_regular_file(path, Links::Refuse, 100, bytes).ok());
}

TEST(Win32FileSystem, PathsWithForwardSlashesReachTheSameFiles) {
    TempFolder folder;
    std::string slashed = folder.path();
    for (char& c : slashed) {
        c = c == '\\' ? '/' : c;
    }
    ASSERT_TRUE(make_private_directory(slashed + "/vlsetup").ok());
    // The folder was made through forward slashes, so NameTaken through the backslash path proves
    // that both spellings name one folder.
    EXPECT_EQ(make_private_directory(folder / "vlsetup").kind, FileErrorKind::NameTaken);
    ASSERT_TRUE(replace_file(slashed + "/vlsetup/set.json", "{}").ok());
    EXPECT_EQ(path_kind(folder / "vlsetup\\set.json", Links::Refuse), PathKind::RegularFile);
    EXPECT_EQ(path_kind(slashed + "/vlsetup", Links::Refuse), PathKind::Directory);
    EXPECT_EQ(path_kind(slashed + "/none", Links::Refuse), PathKind::Missing);
}

// "Müller" and "Sätze.json" in UTF-8, and as Windows names them.
constexpr const char* kUserName = "M\xC3\xBCller";
// The letter U+00FC is one UTF-16 unit here but the two bytes C3 BC in UTF-8, so the name has 6
// units against 7 bytes.
constexpr const wchar_t* kWideUserName = L"M\u00fcller";
constexpr const char* kSetsName = "S\xC3\xA4tze.json";
constexpr const wchar_t* kWideSetsName = L"S\u00e4tze.json";

TEST(Win32FileSystem, NamesBeyondAsciiAreTheNamesWindowsShows) {
    TempFolder folder;
    const std::string user = folder / kUserName;
    const std::wstring wide_user = to_wide(folder.path()) + L"\\" + kWideUserName;
    ASSERT_TRUE(make_private_directory(user).ok());
    // Windows is asked directly with the wide name. A wrong conversion made alike by the writing
    // and the reading functions would pass a check that used only those.
    EXPECT_NE(GetFileAttributesW(wide_user.c_str()), INVALID_FILE_ATTRIBUTES);
    const std::string sets = user + "\\" + kSetsName;
    const std::wstring wide_sets = wide_user + L"\\" + kWideSetsName;
    ASSERT_TRUE(replace_file(sets, "{}").ok());
    EXPECT_NE(GetFileAttributesW(wide_sets.c_str()), INVALID_FILE_ATTRIBUTES);
    // The listing covers the way back, from the wide name to UTF-8.
    EXPECT_EQ(list_directory(user).names, std::vector<std::string>{kSetsName});
    EXPECT_EQ(read_all(sets), "{}");
    EXPECT_TRUE(remove_file(sets).ok());
    EXPECT_EQ(GetFileAttributesW(wide_sets.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(remove_file(sets).kind, FileErrorKind::NotFound);
}

TEST(Win32FileSystem, AbsolutePathTakesARelativeNameFromTheCurrentFolder) {
    TempFolder folder;
    const std::string user = folder / kUserName;
    ASSERT_TRUE(make_private_directory(user).ok());
    wchar_t before[MAX_PATH] = {};
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, before), 0U);
    // The current folder belongs to the whole process, so it is changed only around the two calls
    // that need it.
    ASSERT_TRUE(SetCurrentDirectoryW(to_wide(user).c_str()));
    const std::string relative = absolute_path("V1011-1012.upd");
    // No folder "sets" exists here, so ".." has to be resolved from the text of the path alone.
    const std::string dotted = absolute_path("sets/../V1011-1012.upd");
    // Restored before the checks, and before the temporary folder goes out of scope: Windows does
    // not remove a folder that is a process's current one.
    SetCurrentDirectoryW(before);
    const std::string expected = user + "\\V1011-1012.upd";
    EXPECT_EQ(relative, expected);
    EXPECT_EQ(dotted, expected);
    EXPECT_EQ(absolute_path(expected), expected);
    EXPECT_EQ(absolute_path(""), "");
}

TEST(Win32FileSystem, ChangeLockMakesAnotherWriterWaitForIt) {
    TempFolder folder;
    FileError error;
    auto held = lock_for_change(folder / "vlsetup.cfg", error);
    ASSERT_NE(held, nullptr) << error.message;
    // Atomic because this thread reads it while the other may be writing it.
    std::atomic<bool> taken{false};
    std::thread other([&] {
        FileError other_error;
        auto lock = lock_for_change(folder / "vlsetup.cfg", other_error);
        // Stays false if the lock comes back null, so the last check also proves that the waiting
        // call succeeded.
        taken = lock != nullptr;
    });
    Sleep(100);
    // EXPECT, not ASSERT: an early return would destroy a thread that has not been joined, which
    // ends the program.
    EXPECT_FALSE(taken) << "taken while held";
    // The lock must go before the join. Otherwise this thread would wait for the other while the
    // other waits for the lock.
    held.reset();
    other.join();
    EXPECT_TRUE(taken);
}

}  // namespace
}  // namespace vl::win32
