#pragma once
// A pseudo-terminal standing in for a serial port: the test holds the master side, the
// device under test opens the slave through a ports file in a temporary start directory.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vl::test {

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDirectory {
  public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vlposix-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempDirectory() {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }

    void write_file(const std::string& name, const std::string& text) const {
        std::ofstream(path_ + "/" + name, std::ios::binary) << text;
    }

  private:
    std::string path_;
};

class PtyPort {
  public:
    PtyPort() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
            const char* name = ::ptsname(master_);
            slave_path_ = name != nullptr ? name : "";
        }
    }
    ~PtyPort() { close_master(); }
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool ok() const { return master_ >= 0 && !slave_path_.empty(); }
    int master() const { return master_; }
    const std::string& slave_path() const { return slave_path_; }

    // Hangs the line up for the slave side, as an unplugged USB adapter does.
    void close_master() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

    // The slave's settings as the other side of the line sees them.
    termios line_settings() const {
        termios t{};
        ::tcgetattr(master_, &t);
        return t;
    }

    bool send(const std::string& bytes) const {
        return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // What the slave side wrote, collected until count bytes are in or wait_ms passed.
    std::string receive(std::size_t count, int wait_ms = 1000) const {
        std::string bytes;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
        while (bytes.size() < count && std::chrono::steady_clock::now() < end) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) {
                char buffer[256];
                const ssize_t got = ::read(master_, buffer, sizeof buffer);
                if (got > 0) {
                    bytes.append(buffer, static_cast<std::size_t>(got));
                }
            }
        }
        return bytes;
    }

  private:
    int master_ = -1;
    std::string slave_path_;
};

// A pty reachable as COM3 from the start directory of a device.
struct PtyOnCom3 {
    PtyOnCom3() { directory.write_file("vlsetup.ports", "COM3 " + pty.slave_path() + "\n"); }

    PtyPort pty;
    TempDirectory directory;
};

inline double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

}  // namespace vl::test
