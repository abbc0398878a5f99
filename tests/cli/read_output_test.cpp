// read -o over a file that belongs to another user: the file is replaced whole and stays theirs,
// with its permissions, where the program may give it to them (root); a user who may not is
// refused and the file stays as it was.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/cli/cli_rig.h"

namespace vl::test {
namespace {

constexpr uid_t kOwner = 4321;
constexpr gid_t kGroup = 4322;

TEST(ReadOutput, AnotherUsersBackupStaysTheirsOrIsLeftAsItWas) {
    CliRig rig;
    const std::string backup = rig.path("backup.json");
    rig.directory.write_file("backup.json", "their old set\n");
    ASSERT_EQ(::chmod(backup.c_str(), 0640), 0);
    if (::chown(backup.c_str(), kOwner, kGroup) != 0) {
        GTEST_SKIP() << "this user cannot give a file to another user to set the case up";
    }
    const CliRun run = rig.run({"read", "-o", backup});
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat info {};
    ASSERT_EQ(::stat(backup.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(info.st_gid, kGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    const std::string saved = file_text(backup);
    EXPECT_NE(saved, "their old set\n");

    // A third user who may write the directory but not give files away.
    ASSERT_EQ(::chmod(rig.directory.path().c_str(), 0777), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(kGroup + 1) != 0 || ::setuid(kOwner + 1) != 0) {
            ::_exit(100);
        }
        const CliRun refused = rig.run({"read", "-o", backup});
        const bool told =
            refused.err.find("cannot save the set: " + backup +
                             ": the file belongs to another user\n") != std::string::npos;
        ::_exit(refused.status == 73 && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused with 73, saying why";
    EXPECT_EQ(file_text(backup), saved);
}

}  // namespace
}  // namespace vl::test
