#pragma once
// A real serial port on Linux behind the program's SerialDevice: termios for the line
// settings, ioctl for DTR, RTS, break and the modem status, ppoll for the read time-outs.
// The port names COM1 to COM8 are looked up in the start directory's ports file each time a
// port is opened, so an edited file takes effect at the next open.
//
// Every failure keeps the call that failed and its errno (last_error). With VLSETUP_DEBUG=1 in
// the environment when the device is made, each open, close and failure is also traced to
// stderr, one line each.

#include <cstdio>
#include <optional>
#include <string>

#include "platform/serial_device.h"
#include "posix/terminal_restore.h"
#include "resources/texts.h"

namespace vl::posix {

class PosixSerialDevice : public SerialDevice {
  public:
    // start_directory holds the optional ports file; "" means the current directory.
    explicit PosixSerialDevice(std::string start_directory = {});
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    // Opens the device behind name for exclusive use: another holder of the port (through
    // flock or the terminal's exclusive mode) makes this fail. A port already open here is
    // closed first. The port comes up as a raw byte line without flow control.
    bool open(const std::string& name) override;
    // Puts the port's line settings, DTR and RTS and the driver's latency back as the open found
    // them, then lets go.
    void close() override;

    // Writes the trace of each open, close and failure into file as well, the lines VLSETUP_DEBUG
    // puts on stderr (whether or not that is set), so that a user can send it. The file stays
    // the caller's and must stay open while the device is used.
    void trace_into(std::FILE* file) { trace_file_ = file; }
    // False once the line has hung up under the open descriptor (an unplugged USB adapter):
    // such a port is not open any more, though the descriptor is still held until close.
    bool is_open() const override;

    bool get_line_settings(LineSettings& settings) override;
    // Applies the settings and reads them back: a value the driver did not take is a failure.
    // A Disable control lowers DTR or RTS once the settings are in place.
    bool set_line_settings(const LineSettings& settings) override;
    bool set_read_timeouts(const ReadTimeouts& timeouts) override;

    bool set_dtr(bool level) override;
    bool set_rts(bool level) override;
    bool set_break(bool on) override;
    bool get_modem_status(uint32_t& status) override;
    // From the driver's interrupt counters (TIOCGICOUNT), with the CTS level read between two
    // reads of the counters that agree. False where the driver keeps no counters (a pty).
    bool get_cts_change_count(CtsChangeCount& count) override;

    std::size_t read(uint8_t* data, std::size_t n) override;
    // Never waits for the line: bytes go into the driver's buffer, and only when that is full
    // does the write wait, at most kWriteWaitMs, for room.
    std::size_t write(const uint8_t* data, std::size_t n) override;

    // The latest failure since the last open began; an open starts afresh.
    SerialError last_error() const override { return last_error_; }

    // Lets open() take an absolute device path as well as COM1 to COM8: for a front end whose
    // user names the device itself (a command line), never for names from a file.
    void accept_device_paths(bool accept) { accept_device_paths_ = accept; }

    // The device file of the open port, "" while closed.
    const std::string& device_path() const { return device_path_; }

    static constexpr int kWriteWaitMs = 20;

  private:
    // Checks that fd is a terminal and takes it for exclusive use.
    bool claim_terminal(int fd);
    void make_port_raw(int fd);
    void ask_for_low_latency(int fd);
    void give_up_low_latency();
    bool change_modem_lines(const char* operation, bool raise, int lines);
    // Waits for events on the port until deadline_ns (negative: no deadline). Returns the
    // events seen, 0 when the deadline passed, nothing when the wait itself failed.
    std::optional<short> wait_for(short events, int64_t deadline_ns);

    // Each keeps a failure as last_error, traces it and returns false: call with the errno it
    // left, call with the port's own reason (a catalogue text), or a failure already made.
    bool fail(const char* call);
    bool fail_with(const char* call, TextId reason);
    bool record(SerialError error);
    // A best-effort call that failed with errno: traced, not kept.
    void note_ignored(const char* call);
    void trace(const std::string& event) const;

    std::string start_directory_;
    bool accept_device_paths_ = false;
    bool trace_ = false;
    std::FILE* trace_file_ = nullptr;  // trace_into's file
    std::string subject_;              // the port a trace line speaks of: its name and device
    std::string device_path_;
    int fd_ = -1;
    TerminalState original_;          // the port as it was before the open made it raw
    bool asked_low_latency_ = false;  // the open turned the driver's low latency on
    ReadTimeouts timeouts_{};
    SerialError last_error_{};
};

}  // namespace vl::posix
