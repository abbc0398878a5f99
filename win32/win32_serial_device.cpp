#include "win32/win32_serial_device.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/filled_text.h"
#include "win32/cts_change_counter.h"
#include "win32/system_error.h"
#include "win32/wide_text.h"

namespace vl::win32 {
namespace {

// Set to anything but "" or "0", it traces each open, close and failure to stderr.
constexpr const char* kDebugVariable = "VLSETUP_DEBUG";

constexpr TextId kNotOpen = TextId::LineSerialNotOpen;
constexpr TextId kDeviceGone = TextId::WinSerialDeviceGone;

// The COM numbers a name from a file may have, and those a user may name on a command line.
constexpr int kLastStandardPort = 8;
constexpr int kLastPort = 255;

bool debug_asked() {
    const char* value = std::getenv(kDebugVariable);
    return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
}

HANDLE as_handle(void* handle) {
    return static_cast<HANDLE>(handle);
}

// The number n of "COMn" (1 to kLastPort, no leading zero), 0 for any other name.
int com_number(const std::string& name) {
    if (name.size() < 4 || name.size() > 6 || name.compare(0, 3, "COM") != 0 || name[3] == '0') {
        return 0;
    }
    int number = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return 0;
        }
        number = number * 10 + (name[i] - '0');
    }
    return number <= kLastPort ? number : 0;
}

// Codes with which a call on an open handle fails once its device has been unplugged.
bool device_gone(DWORD code) {
    return code == ERROR_DEVICE_REMOVED || code == ERROR_BAD_COMMAND ||
           code == ERROR_DEV_NOT_EXIST || code == ERROR_GEN_FAILURE ||
           code == ERROR_DEVICE_NOT_CONNECTED;
}

BYTE dcb_parity(Parity parity) {
    switch (parity) {
        case Parity::Odd:
            return ODDPARITY;
        case Parity::Even:
            return EVENPARITY;
        case Parity::Mark:
            return MARKPARITY;
        case Parity::Space:
            return SPACEPARITY;
        case Parity::None:
            break;
    }
    return NOPARITY;
}

Parity parity_of(BYTE parity) {
    switch (parity) {
        case ODDPARITY:
            return Parity::Odd;
        case EVENPARITY:
            return Parity::Even;
        case MARKPARITY:
            return Parity::Mark;
        case SPACEPARITY:
            return Parity::Space;
        default:
            return Parity::None;
    }
}

BYTE dcb_stop_bits(StopBits stop_bits) {
    switch (stop_bits) {
        case StopBits::OneAndHalf:
            return ONE5STOPBITS;
        case StopBits::Two:
            return TWOSTOPBITS;
        case StopBits::One:
            break;
    }
    return ONESTOPBIT;
}

StopBits stop_bits_of(BYTE stop_bits) {
    switch (stop_bits) {
        case ONE5STOPBITS:
            return StopBits::OneAndHalf;
        case TWOSTOPBITS:
            return StopBits::Two;
        default:
            return StopBits::One;
    }
}

LineSettings line_settings_of(const DCB& dcb) {
    LineSettings settings;
    settings.baud_rate = dcb.BaudRate;
    settings.data_bits = dcb.ByteSize;
    settings.parity = parity_of(dcb.Parity);
    settings.stop_bits = stop_bits_of(dcb.StopBits);
    settings.hardware_flow_control = dcb.fOutxCtsFlow || dcb.fOutxDsrFlow ||
                                     dcb.fRtsControl == RTS_CONTROL_HANDSHAKE ||
                                     dcb.fDtrControl == DTR_CONTROL_HANDSHAKE;
    settings.software_flow_control = dcb.fOutX || dcb.fInX;
    settings.parity_check = dcb.fParity;
    settings.dtr_control =
        dcb.fDtrControl == DTR_CONTROL_DISABLE ? ModemLineControl::Disable : ModemLineControl::Keep;
    settings.rts_control =
        dcb.fRtsControl == RTS_CONTROL_DISABLE ? ModemLineControl::Disable : ModemLineControl::Keep;
    return settings;
}

// The settings written into dcb. Keep leaves a line's control as the driver has it, except
// that a handshake stops with the flow control it belongs to; the line then stays raised.
void apply(const LineSettings& settings, DCB& dcb) {
    dcb.BaudRate = settings.baud_rate;
    dcb.ByteSize = settings.data_bits;
    dcb.Parity = dcb_parity(settings.parity);
    dcb.StopBits = dcb_stop_bits(settings.stop_bits);
    dcb.fParity = settings.parity_check;
    const bool hardware = settings.hardware_flow_control;
    dcb.fOutxCtsFlow = hardware;
    dcb.fOutxDsrFlow = hardware;
    dcb.fOutX = settings.software_flow_control;
    dcb.fInX = settings.software_flow_control;
    if (hardware) {
        dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    } else {
        if (dcb.fDtrControl == DTR_CONTROL_HANDSHAKE) {
            dcb.fDtrControl = DTR_CONTROL_ENABLE;
        }
        if (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) {
            dcb.fRtsControl = RTS_CONTROL_ENABLE;
        }
    }
    if (settings.dtr_control == ModemLineControl::Disable) {
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
    }
    if (settings.rts_control == ModemLineControl::Disable) {
        dcb.fRtsControl = RTS_CONTROL_DISABLE;
    }
}

}  // namespace

struct Win32SerialDevice::FoundState {
    DCB dcb{};
    COMMTIMEOUTS timeouts{};
};

std::string Win32SerialDevice::device_name_for(const std::string& name, bool accept_device_paths) {
    const int number = com_number(name);
    if (number >= 1 && (number <= kLastStandardPort || accept_device_paths)) {
        return "\\\\.\\" + name;
    }
    if (accept_device_paths && name.rfind("\\\\.\\", 0) == 0 && name.size() > 4) {
        return name;
    }
    return {};
}

Win32SerialDevice::Win32SerialDevice()
    : trace_(debug_asked()),
      handle_(INVALID_HANDLE_VALUE),
      io_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Win32SerialDevice::~Win32SerialDevice() {
    close();
    if (io_event_ != nullptr) {
        CloseHandle(as_handle(io_event_));
    }
}

bool Win32SerialDevice::open(const std::string& name) {
    close();
    last_error_ = SerialError{};
    subject_ = name;
    const std::string device = device_name_for(name, accept_device_paths_);
    if (device.empty()) {
        return record(SerialError{
            "open", ENOENT, filled_text(text(TextId::WinSerialNotAPortName), {{"name", name}})});
    }
    if (io_event_ == nullptr) {
        return fail("CreateEvent");
    }
    // Exclusive (no sharing), an existing device only; overlapped, for the CTS thread.
    const HANDLE handle = CreateFileW(to_wide(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return record(SerialError{"CreateFile", serial_open_errno_of(code), system_message(code)});
    }
    handle_ = handle;
    gone_ = false;
    auto found = std::make_unique<FoundState>();
    found->dcb.DCBlength = sizeof found->dcb;
    if (GetCommState(handle, &found->dcb) && GetCommTimeouts(handle, &found->timeouts)) {
        found_ = std::move(found);
    }
    if (!make_port_raw()) {
        const SerialError failure = last_error_;
        close();
        last_error_ = failure;
        return false;
    }
    trace("opened");
    return true;
}

bool Win32SerialDevice::make_port_raw() {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(as_handle(handle_), &dcb)) {
        return fail("GetCommState");
    }
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    COMMTIMEOUTS timeouts{};
    timeouts.WriteTotalTimeoutMultiplier = kWriteMultiplierMs;
    timeouts.WriteTotalTimeoutConstant = kWriteConstantMs;
    if (!SetCommState(as_handle(handle_), &dcb)) {
        return fail("SetCommState");
    }
    if (!SetCommTimeouts(as_handle(handle_), &timeouts)) {
        return fail("SetCommTimeouts");
    }
    // Whatever the line brought in before the port was ours is not for this program.
    PurgeComm(as_handle(handle_), PURGE_RXCLEAR | PURGE_TXCLEAR);
    return true;
}

// Best effort: a device that has gone takes none of it.
void Win32SerialDevice::restore_port() {
    if (!found_ || gone_) {
        return;
    }
    const HANDLE handle = as_handle(handle_);
    EscapeCommFunction(handle, CLRBREAK);
    // The bytes written so far go out at the line's settings they were written with.
    FlushFileBuffers(handle);
    SetCommState(handle, &found_->dcb);
    SetCommTimeouts(handle, &found_->timeouts);
}

void Win32SerialDevice::close() {
    if (cts_counter_) {
        cts_counter_->stop();
        cts_counter_.reset();
    }
    if (handle_ != INVALID_HANDLE_VALUE) {
        restore_port();
        found_.reset();
        CloseHandle(as_handle(handle_));
        handle_ = INVALID_HANDLE_VALUE;
        trace("closed");
    }
    gone_ = false;
}

bool Win32SerialDevice::is_open() const {
    return handle_ != INVALID_HANDLE_VALUE && !gone_;
}

bool Win32SerialDevice::get_line_settings(LineSettings& settings) {
    if (!is_open()) {
        return fail_with("GetCommState", kNotOpen);
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(as_handle(handle_), &dcb)) {
        return fail("GetCommState");
    }
    settings = line_settings_of(dcb);
    return true;
}

bool Win32SerialDevice::set_line_settings(const LineSettings& settings) {
    if (!is_open()) {
        return fail_with("SetCommState", kNotOpen);
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(as_handle(handle_), &dcb)) {
        return fail("GetCommState");
    }
    apply(settings, dcb);
    if (!SetCommState(as_handle(handle_), &dcb)) {
        return fail("SetCommState");
    }
    LineSettings taken;
    if (!get_line_settings(taken)) {
        return false;
    }
    LineSettings expected = line_settings_of(dcb);
    if (taken != expected) {
        return fail_with("SetCommState", TextId::WinSerialSettingsNotTaken);
    }
    return true;
}

bool Win32SerialDevice::set_read_timeouts(const ReadTimeouts& timeouts) {
    if (!is_open()) {
        return fail_with("SetCommTimeouts", kNotOpen);
    }
    COMMTIMEOUTS comm{};
    comm.ReadIntervalTimeout = timeouts.interval_ms;
    comm.ReadTotalTimeoutMultiplier = timeouts.total_multiplier_ms;
    comm.ReadTotalTimeoutConstant = timeouts.total_constant_ms;
    comm.WriteTotalTimeoutMultiplier = kWriteMultiplierMs;
    comm.WriteTotalTimeoutConstant = kWriteConstantMs;
    if (!SetCommTimeouts(as_handle(handle_), &comm)) {
        return fail("SetCommTimeouts");
    }
    return true;
}

bool Win32SerialDevice::escape(const char* call, unsigned code) {
    if (!is_open()) {
        return fail_with(call, kNotOpen);
    }
    if (!EscapeCommFunction(as_handle(handle_), code)) {
        return fail(call);
    }
    return true;
}

bool Win32SerialDevice::set_dtr(bool level) {
    return level ? escape("EscapeCommFunction(SETDTR)", SETDTR)
                 : escape("EscapeCommFunction(CLRDTR)", CLRDTR);
}

bool Win32SerialDevice::set_rts(bool level) {
    return level ? escape("EscapeCommFunction(SETRTS)", SETRTS)
                 : escape("EscapeCommFunction(CLRRTS)", CLRRTS);
}

bool Win32SerialDevice::set_break(bool on) {
    return on ? escape("EscapeCommFunction(SETBREAK)", SETBREAK)
              : escape("EscapeCommFunction(CLRBREAK)", CLRBREAK);
}

bool Win32SerialDevice::get_modem_status(uint32_t& status) {
    if (!is_open()) {
        return fail_with("GetCommModemStatus", kNotOpen);
    }
    DWORD word = 0;
    if (!GetCommModemStatus(as_handle(handle_), &word)) {
        return fail("GetCommModemStatus");
    }
    // The bits are Windows' own: MS_CTS_ON and MS_DSR_ON are the program's kModemCtsOn and
    // kModemDsrOn.
    status = word;
    return true;
}

bool Win32SerialDevice::get_cts_change_count(CtsChangeCount& count) {
    if (!is_open()) {
        return false;
    }
    if (!cts_counter_) {
        auto counter = std::make_unique<CtsChangeCounter>();
        if (!counter->start(as_handle(handle_))) {
            return false;
        }
        cts_counter_ = std::move(counter);
    }
    return cts_counter_->read(count);
}

template <typename Start>
bool Win32SerialDevice::overlapped(const char* call, Start start, unsigned long& done) {
    OVERLAPPED operation{};
    operation.hEvent = as_handle(io_event_);
    ResetEvent(operation.hEvent);
    done = 0;
    if (!start(operation) && GetLastError() != ERROR_IO_PENDING) {
        return fail(call);
    }
    DWORD moved = 0;
    if (!GetOverlappedResult(as_handle(handle_), &operation, &moved, TRUE)) {
        return fail(call);
    }
    done = moved;
    return true;
}

std::size_t Win32SerialDevice::read(uint8_t* data, std::size_t n) {
    if (!is_open()) {
        fail_with("ReadFile", kNotOpen);
        return 0;
    }
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(n, MAXDWORD));
    unsigned long done = 0;
    overlapped(
        "ReadFile",
        [&](OVERLAPPED& operation) {
            return ReadFile(as_handle(handle_), data, wanted, nullptr, &operation) != 0;
        },
        done);
    return done;
}

std::size_t Win32SerialDevice::write(const uint8_t* data, std::size_t n) {
    if (!is_open()) {
        fail_with("WriteFile", kNotOpen);
        return 0;
    }
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(n, MAXDWORD));
    unsigned long done = 0;
    overlapped(
        "WriteFile",
        [&](OVERLAPPED& operation) {
            return WriteFile(as_handle(handle_), data, wanted, nullptr, &operation) != 0;
        },
        done);
    return done;
}

bool Win32SerialDevice::fail(const char* call) {
    const DWORD code = GetLastError();
    if (handle_ != INVALID_HANDLE_VALUE && device_gone(code)) {
        gone_ = true;
    }
    return record(SerialError{call, errno_of(code), system_message(code)});
}

bool Win32SerialDevice::fail_with(const char* call, TextId reason) {
    return record(SerialError{call, 0, std::string(text(gone_ ? kDeviceGone : reason))});
}

bool Win32SerialDevice::record(SerialError error) {
    trace(error.call + " failed: " + error.reason);
    last_error_ = std::move(error);
    return false;
}

void Win32SerialDevice::trace(const std::string& event) const {
    if (!trace_) {
        return;
    }
    // One write a line, so that lines of other writers never cut into it.
    const std::string line = "vlsetup serial " + subject_ + ": " + event + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace vl::win32
