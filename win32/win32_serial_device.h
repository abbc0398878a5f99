#pragma once
// A real serial port on Windows behind the program's SerialDevice: the COMM API on \\.\COMn.
// The handle is opened for overlapped I/O so that a thread can wait for CTS changes on it
// (WaitCommEvent) while the program reads and writes; every read and write here still waits
// for its own end, so to the program the port is synchronous.
//
// Every failure keeps the call that failed, the errno of the same meaning and the system's
// text with its Windows code (last_error). With VLSETUP_DEBUG=1 in the environment when the
// device is made, each open, close and failure is also traced to stderr, one line each.

#include <memory>
#include <string>

#include "platform/serial_device.h"
#include "resources/texts.h"

namespace vl::win32 {

class CtsChangeCounter;

class Win32SerialDevice : public SerialDevice {
  public:
    Win32SerialDevice();
    ~Win32SerialDevice() override;
    Win32SerialDevice(const Win32SerialDevice&) = delete;
    Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

    // Opens COM1 to COM8 for exclusive use (Windows lets no second handle onto a COM port). A
    // port already open here is closed first. The port comes up as a raw byte line without
    // flow control, DTR and RTS raised, as a Linux port does.
    bool open(const std::string& name) override;
    // Puts the port back as the open found it (no break, its line settings, DTR, RTS and
    // time-outs), so that the next program on it is not surprised by a raw 19200-baud line.
    void close() override;
    // False once the device has gone under the open handle (an unplugged USB adapter).
    bool is_open() const override;

    bool get_line_settings(LineSettings& settings) override;
    // Applies the settings to the driver's DCB, every other field as the driver has it, and
    // reads them back: a value the driver did not take is a failure.
    bool set_line_settings(const LineSettings& settings) override;
    // SetCommTimeouts with the time-outs as they are: the program's meanings are Windows' own.
    bool set_read_timeouts(const ReadTimeouts& timeouts) override;

    // EscapeCommFunction, one call per change.
    bool set_dtr(bool level) override;
    bool set_rts(bool level) override;
    bool set_break(bool on) override;
    bool get_modem_status(uint32_t& status) override;
    // Counted by a thread that waits for EV_CTS, from the first call on; false where the
    // driver does not report the events (the caller then samples the line).
    bool get_cts_change_count(CtsChangeCount& count) override;

    std::size_t read(uint8_t* data, std::size_t n) override;
    std::size_t write(const uint8_t* data, std::size_t n) override;

    SerialError last_error() const override { return last_error_; }

    // Lets open() take any COMn and a \\.\ device name as well as COM1 to COM8: for a front
    // end whose user names the port itself (a command line), never for names from a file.
    void accept_device_paths(bool accept) { accept_device_paths_ = accept; }

    // Windows' name of the device behind a port name ("\\.\COM5"), "" for a name not taken.
    static std::string device_name_for(const std::string& name, bool accept_device_paths);

    // The write time-out: the slowest line the program uses (1200 baud) takes 8.3 ms a byte.
    static constexpr uint32_t kWriteMultiplierMs = 10;
    static constexpr uint32_t kWriteConstantMs = 20;

  private:
    // Runs one overlapped operation started by start (with the OVERLAPPED to use) to its end;
    // the bytes it moved in done. False, with the failure kept, when it failed.
    template <typename Start>
    bool overlapped(const char* call, Start start, unsigned long& done);
    bool make_port_raw();
    void restore_port();
    bool escape(const char* call, unsigned code);

    bool fail(const char* call);  // with GetLastError
    bool fail_with(const char* call, TextId reason);
    bool record(SerialError error);
    void trace(const std::string& event) const;

    bool accept_device_paths_ = false;
    bool trace_ = false;
    std::string subject_;  // the port a trace line speaks of
    void* handle_;         // INVALID_HANDLE_VALUE while closed
    void* io_event_;       // the event of the program's own overlapped calls
    bool gone_ = false;
    std::unique_ptr<CtsChangeCounter> cts_counter_;
    // The port as the open found it; put back by close.
    struct FoundState;
    std::unique_ptr<FoundState> found_;
    SerialError last_error_{};
};

}  // namespace vl::win32
