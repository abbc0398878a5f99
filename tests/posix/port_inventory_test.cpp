// The port inventory over a tree that stands for /dev, /sys and /proc, and over real
// pseudo-terminals held by another process.

#include "posix/port_inventory.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/posix/device_fixtures.h"
#include "tests/posix/pty_port.h"

namespace vl::posix {
namespace {

namespace fs = std::filesystem;
using test::DeviceTree;
using test::HoldingProgram;
using test::write_text;

TEST(PortInventory, ListsTheAdaptersByIdWithTheirUsbDescription) {
    const DeviceTree tree;
    const auto adapters = list_serial_adapters(tree.paths);
    ASSERT_EQ(adapters.size(), 2u) << "the link of the unplugged adapter leads nowhere";
    EXPECT_EQ(adapters[0].by_id_path, tree.paths.serial_by_id + "/usb-Arduino_Uno_7543-if00");
    EXPECT_EQ(adapters[0].device_path, tree.dev("ttyACM0"));
    EXPECT_EQ(adapters[0].manufacturer, "Arduino (www.arduino.cc)");
    EXPECT_EQ(adapters[0].product, "Uno");
    // An empty serial number does not keep an adapter off the list.
    EXPECT_EQ(adapters[0].serial_number, "");
    EXPECT_EQ(adapters[0].vendor_id + ":" + adapters[0].product_id, "2341:0043");
    EXPECT_EQ(adapters[1].by_id_path, tree.paths.serial_by_id + "/" + DeviceTree::kFtdi);
    EXPECT_EQ(adapters[1].device_path, tree.dev("ttyUSB0"));
    EXPECT_EQ(adapters[1].manufacturer + "|" + adapters[1].product + "|" +
                  adapters[1].serial_number + "|" + adapters[1].vendor_id + ":" +
                  adapters[1].product_id,
              "FTDI|FT232R USB UART|A1B2C3|0403:6001");

    // The lookup takes the device's own path or a by-id path and gives the by-id path for both. A
    // device that no by-id link leads to gives an empty string.
    EXPECT_EQ(by_id_path_of(tree.dev("ttyUSB0"), tree.paths), adapters[1].by_id_path);
    EXPECT_EQ(by_id_path_of(adapters[1].by_id_path, tree.paths), adapters[1].by_id_path);
    EXPECT_EQ(by_id_path_of(tree.directory.path() + "/dev/ttyS0", tree.paths), "");

    // The paths are copied so that one can be changed. A missing by-id directory means no adapters
    // and is not an error.
    SystemPaths none = tree.paths;
    none.serial_by_id = tree.directory.path() + "/no/such/dir";
    EXPECT_TRUE(list_serial_adapters(none).empty());
}

TEST(PortInventory, TellsTheGroupOfADeviceAndWhetherItMayUseIt) {
    const DeviceTree tree;
    const group* dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    const std::string device = tree.dev("ttyUSB0");
    // An owner of -1 leaves the owner as it is, so only the group changes. The system must have a
    // dialout group and let this process assign it.
    ASSERT_EQ(::chown(device.c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
    // The group needs both reading and writing to use a port: 0660 gives both, 0640 only reading
    // and 0600 neither.
    for (const mode_t mode : {mode_t{0660}, mode_t{0640}, mode_t{0600}}) {
        ASSERT_EQ(::chmod(device.c_str(), mode), 0);
        const DeviceFacts facts = device_facts_of(device, tree.paths);
        EXPECT_TRUE(facts.exists);
        EXPECT_EQ(facts.group, "dialout");
        EXPECT_EQ(facts.group_may_use, mode == 0660) << std::oct << mode;
        // The expected value comes from access and not from the mode, because root may open the
        // device whatever the mode says.
        EXPECT_EQ(facts.may_open, ::access(device.c_str(), R_OK | W_OK) == 0);
        EXPECT_EQ(facts.user_name, ::getpwuid(::geteuid())->pw_name);
        EXPECT_TRUE(facts.holders.empty());
    }
    EXPECT_FALSE(device_facts_of(tree.directory.path() + "/dev/ttyUSB9", tree.paths).exists);
}

TEST(PortInventory, HoldersOfALockAreReadFromTheLockTable) {
    const DeviceTree tree;
    struct stat device {};
    ASSERT_EQ(::stat(tree.dev("ttyUSB0").c_str(), &device), 0);
    char place[64];
    // The lock table names a file by its device's major and minor number in hex and its inode in
    // decimal, and the text must match that form exactly.
    std::snprintf(place, sizeof place, "%02x:%02x:%llu", major(device.st_dev), minor(device.st_dev),
                  static_cast<unsigned long long>(device.st_ino));
    const std::string other_inode = std::to_string(device.st_ino + 1);
    // Of these entries only 4242 counts. 77 locks another file, "->" marks a process that still
    // waits, and an owner of -1 names no process.
    write_text(fs::path(tree.paths.proc) / "locks",
               "1: POSIX  ADVISORY  WRITE 77 00:00:" + other_inode + " 0 EOF\n" +
                   "2: FLOCK  ADVISORY  WRITE 4242 " + place + " 0 EOF\n" +
                   "2: -> FLOCK  ADVISORY  WRITE 4243 " + place + " 0 EOF\n" +
                   "3: OFDLCK ADVISORY  WRITE -1 " + place + " 0 EOF\n" +
                   "4: FLOCK  ADVISORY  WRITE " + std::to_string(::getpid()) + " " + place +
                   " 0 EOF\n");
    // The name is stored with a line end, which the expected holder below does not have.
    write_text(fs::path(tree.paths.proc) / "4242/comm", "minicom\n");
    write_text(fs::path(tree.paths.proc) / "4243/comm", "waiting\n");
    // The waiter, the lock without an owner and this process itself hold nothing of note.
    EXPECT_EQ(device_facts_of(tree.dev("ttyUSB0"), tree.paths).holders,
              (std::vector<DeviceHolder>{{4242, "minicom"}}));
}

TEST(PortInventory, FindsTheProgramThatHoldsADeviceOpenOrLocked) {
    // A program that only has the device open is not in the lock table, so the second round shows
    // that holders are found without a lock too.
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "locked" : "open only");
        test::PtyPort pty;
        ASSERT_TRUE(pty.ok());
        EXPECT_TRUE(device_facts_of(pty.slave_path()).holders.empty());
        // The program is started after the empty check above, so the holder found next can only be
        // this one.
        const HoldingProgram holder(pty.slave_path(), lock);
        ASSERT_GT(holder.pid(), 0);
        // The locking program also has the device open, yet it must be listed once. The paths are
        // left at their defaults here, so the real system is read.
        EXPECT_EQ(device_facts_of(pty.slave_path()).holders,
                  (std::vector<DeviceHolder>{{holder.pid(), "sleep"}}));
    }
}

}  // namespace
}  // namespace vl::posix
