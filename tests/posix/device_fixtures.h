#pragma once
// Stand-ins for the machine's devices: a tree laid out as /dev, /sys and /proc show serial
// adapters, and another program holding a device open or locked.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "posix/port_inventory.h"
#include "tests/posix/pty_port.h"

namespace vl::test {

namespace fs = std::filesystem;

inline void write_text(const fs::path& path, const std::string& text) {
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
    TempDirectory directory;
    posix::SystemPaths paths;
};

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

}  // namespace vl::test
