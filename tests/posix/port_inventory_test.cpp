// The port inventory over a tree that stands for /dev, /sys and /proc, and over real
// pseudo-terminals held by another process.

#include "posix/port_inventory.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/posix/pty_port.h"

namespace vl::posix {
namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A machine with an FTDI adapter (ttyUSB0), an Arduino (ttyACM0, no serial number) and the
// by-id link an unplugged adapter left behind, laid out as the kernel shows them.
struct DeviceTree {
    DeviceTree() {
        const fs::path root = directory.path();
        write_text(root / "dev/ttyUSB0", "");
        write_text(root / "dev/ttyACM0", "");
        fs::create_directories(root / "dev/serial/by-id");
        fs::create_symlink("../../ttyUSB0", root / "dev/serial/by-id" / kFtdi);
        fs::create_symlink("../../ttyACM0", root / "dev/serial/by-id/usb-Arduino_Uno_7543-if00");
        fs::create_symlink("../../ttyUSB9", root / "dev/serial/by-id/usb-Gone_B1-if00-port0");

        const fs::path ftdi = root / "sys/devices/pci0000:00/usb1/1-1";
        write_text(ftdi / "idVendor", "0403\n");
        write_text(ftdi / "idProduct", "6001\n");
        write_text(ftdi / "manufacturer", "FTDI\n");
        write_text(ftdi / "product", "FT232R USB UART\n");
        write_text(ftdi / "serial", "A1B2C3\n");
        add_tty("ttyUSB0", ftdi / "1-1:1.0/ttyUSB0", "../../../ttyUSB0");

        const fs::path arduino = root / "sys/devices/pci0000:00/usb2/2-1";
        write_text(arduino / "idVendor", "2341\n");
        write_text(arduino / "idProduct", "0043\n");
        write_text(arduino / "manufacturer", "Arduino (www.arduino.cc)\n");
        write_text(arduino / "product", "Uno\n");
        add_tty("ttyACM0", arduino / "2-1:1.0", "../../..");

        paths.serial_by_id = (root / "dev/serial/by-id").string();
        paths.sys_class_tty = (root / "sys/class/tty").string();
        paths.proc = (root / "proc").string();
    }

    // The tty's class entry, a link to its directory under its device, whose "device" link
    // leads back up to device_dir.
    void add_tty(const std::string& name, const fs::path& device_dir, const std::string& up) {
        const fs::path tty_dir = device_dir / "tty" / name;
        fs::create_directories(tty_dir);
        fs::create_symlink(up, tty_dir / "device");
        fs::create_directories(fs::path(directory.path()) / "sys/class/tty");
        fs::create_symlink(tty_dir, fs::path(directory.path()) / "sys/class/tty" / name);
    }

    std::string dev(const std::string& name) const {
        return fs::canonical(fs::path(directory.path()) / "dev" / name).string();
    }

    static constexpr const char* kFtdi = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
    test::TempDirectory directory;
    SystemPaths paths;
};

TEST(PortInventory, ListsTheAdaptersByIdWithTheirUsbDescription) {
    const DeviceTree tree;
    const auto adapters = list_serial_adapters(tree.paths);
    ASSERT_EQ(adapters.size(), 2u) << "the link of the unplugged adapter leads nowhere";
    EXPECT_EQ(adapters[0].by_id_path, tree.paths.serial_by_id + "/usb-Arduino_Uno_7543-if00");
    EXPECT_EQ(adapters[0].device_path, tree.dev("ttyACM0"));
    EXPECT_EQ(adapters[0].manufacturer, "Arduino (www.arduino.cc)");
    EXPECT_EQ(adapters[0].product, "Uno");
    EXPECT_EQ(adapters[0].serial_number, "");
    EXPECT_EQ(adapters[0].vendor_id + ":" + adapters[0].product_id, "2341:0043");
    EXPECT_EQ(adapters[1].by_id_path, tree.paths.serial_by_id + "/" + DeviceTree::kFtdi);
    EXPECT_EQ(adapters[1].device_path, tree.dev("ttyUSB0"));
    EXPECT_EQ(adapters[1].manufacturer + "|" + adapters[1].product + "|" +
                  adapters[1].serial_number + "|" + adapters[1].vendor_id + ":" +
                  adapters[1].product_id,
              "FTDI|FT232R USB UART|A1B2C3|0403:6001");

    EXPECT_EQ(by_id_path_of(tree.dev("ttyUSB0"), tree.paths), adapters[1].by_id_path);
    EXPECT_EQ(by_id_path_of(adapters[1].by_id_path, tree.paths), adapters[1].by_id_path);
    EXPECT_EQ(by_id_path_of(tree.directory.path() + "/dev/ttyS0", tree.paths), "");

    SystemPaths none = tree.paths;
    none.serial_by_id = tree.directory.path() + "/no/such/dir";
    EXPECT_TRUE(list_serial_adapters(none).empty());
}

TEST(PortInventory, TellsTheGroupOfADeviceAndWhetherItMayUseIt) {
    const DeviceTree tree;
    const group* dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    const std::string device = tree.dev("ttyUSB0");
    ASSERT_EQ(::chown(device.c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
    for (const mode_t mode : {mode_t{0660}, mode_t{0640}, mode_t{0600}}) {
        ASSERT_EQ(::chmod(device.c_str(), mode), 0);
        const DeviceFacts facts = device_facts_of(device, tree.paths);
        EXPECT_TRUE(facts.exists);
        EXPECT_EQ(facts.group, "dialout");
        EXPECT_EQ(facts.group_may_use, mode == 0660) << std::oct << mode;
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
    std::snprintf(place, sizeof place, "%02x:%02x:%llu", major(device.st_dev), minor(device.st_dev),
                  static_cast<unsigned long long>(device.st_ino));
    const std::string other_inode = std::to_string(device.st_ino + 1);
    write_text(fs::path(tree.paths.proc) / "locks",
               "1: POSIX  ADVISORY  WRITE 77 00:00:" + other_inode + " 0 EOF\n" +
                   "2: FLOCK  ADVISORY  WRITE 4242 " + place + " 0 EOF\n" +
                   "2: -> FLOCK  ADVISORY  WRITE 4243 " + place + " 0 EOF\n" +
                   "3: OFDLCK ADVISORY  WRITE -1 " + place + " 0 EOF\n" +
                   "4: FLOCK  ADVISORY  WRITE " + std::to_string(::getpid()) + " " + place +
                   " 0 EOF\n");
    write_text(fs::path(tree.paths.proc) / "4242/comm", "minicom\n");
    write_text(fs::path(tree.paths.proc) / "4243/comm", "waiting\n");
    // The waiter, the lock without an owner and this process itself hold nothing of note.
    EXPECT_EQ(device_facts_of(tree.dev("ttyUSB0"), tree.paths).holders,
              (std::vector<DeviceHolder>{{4242, "minicom"}}));
}

// Another program on the other side of a pty's slave: it opens the slave, locks it when asked,
// and runs `sleep` with the descriptor kept.
class HoldingProgram {
  public:
    HoldingProgram(const std::string& device, bool lock) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);  // kept across exec
            if (fd < 0 || (lock && ::flock(fd, LOCK_EX | LOCK_NB) != 0)) {
                ::_exit(1);
            }
            ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(1);
        }
        ::close(ready[1]);
        char byte = 0;
        // The end of the pipe comes with the exec (or the child's end): then its name is "sleep".
        static_cast<void>(::read(ready[0], &byte, 1));
        ::close(ready[0]);
    }
    ~HoldingProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    HoldingProgram(const HoldingProgram&) = delete;
    HoldingProgram& operator=(const HoldingProgram&) = delete;

    int pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

TEST(PortInventory, FindsTheProgramThatHoldsADeviceOpenOrLocked) {
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "locked" : "open only");
        test::PtyPort pty;
        ASSERT_TRUE(pty.ok());
        EXPECT_TRUE(device_facts_of(pty.slave_path()).holders.empty());
        const HoldingProgram holder(pty.slave_path(), lock);
        ASSERT_GT(holder.pid(), 0);
        EXPECT_EQ(device_facts_of(pty.slave_path()).holders,
                  (std::vector<DeviceHolder>{{holder.pid(), "sleep"}}));
    }
}

}  // namespace
}  // namespace vl::posix
