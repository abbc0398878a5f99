#pragma once
// The serial port as the program sees it: the small set of services the adapter needs
// (open by name, line settings, read time-outs, modem lines, byte I/O). Implemented for
// real ports in posix/ and by the simulated adapter in sim/.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vl {

enum class Parity : uint8_t { None, Odd, Even, Mark, Space };
enum class StopBits : uint8_t { One, OneAndHalf, Two };

// What the driver does with DTR and RTS when settings are applied. Disable lowers the line
// and leaves it to the program's own calls; Keep leaves the line as it is.
enum class ModemLineControl : uint8_t { Keep, Disable };

struct LineSettings {
    uint32_t baud_rate = 0;
    uint8_t data_bits = 8;
    Parity parity = Parity::None;
    StopBits stop_bits = StopBits::One;
    bool hardware_flow_control = false;  // CTS/RTS or DSR/DTR handshaking
    bool software_flow_control = false;  // XON/XOFF
    bool parity_check = false;
    ModemLineControl dtr_control = ModemLineControl::Keep;
    ModemLineControl rts_control = ModemLineControl::Keep;

    bool operator==(const LineSettings&) const = default;
};

// Read time-outs with the meaning the program relies on: a read of n bytes returns when n bytes
// have arrived, when more than interval_ms passes between two bytes after the first one, or when
// total_multiplier_ms * n + total_constant_ms has passed. Zero for a field means "not used";
// all three zero means the read waits for n bytes.
struct ReadTimeouts {
    uint32_t interval_ms = 0;
    uint32_t total_multiplier_ms = 0;
    uint32_t total_constant_ms = 0;

    bool operator==(const ReadTimeouts&) const = default;
};

// Bits of the modem status word.
inline constexpr uint32_t kModemCtsOn = 0x10;
inline constexpr uint32_t kModemDsrOn = 0x20;

// Why the most recent failing call of a port failed, for a trace or a closer message. The
// operating system's error number keeps apart a port without rights (EACCES, EPERM), one held
// by another program (EBUSY, EWOULDBLOCK) and one that is not there (ENOENT, ENODEV).
struct SerialError {
    std::string call;      // the call that failed: "open", "flock", "ioctl(TIOCEXCL)", ...
    int error_number = 0;  // its errno; 0 when the port found the fault itself
    std::string reason = "no failure recorded";  // the system's text for it, or the port's own

    bool operator==(const SerialError&) const = default;
};

// The driver's running count of changes of the CTS input line (each rise and each fall counts
// one; the count wraps at 2^32), taken together with the line's level at that moment.
struct CtsChangeCount {
    uint32_t changes = 0;
    bool cts_on = false;
};

class SerialDevice {
  public:
    virtual ~SerialDevice() = default;

    // Opens the named port ("COM1" to "COM8") for exclusive use. False when it cannot be opened.
    virtual bool open(const std::string& name) = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;

    virtual bool get_line_settings(LineSettings& settings) = 0;
    virtual bool set_line_settings(const LineSettings& settings) = 0;
    virtual bool set_read_timeouts(const ReadTimeouts& timeouts) = 0;

    // One call per line change; each level persists until the next call for that line.
    virtual bool set_dtr(bool level) = 0;
    virtual bool set_rts(bool level) = 0;
    virtual bool set_break(bool on) = 0;
    virtual bool get_modem_status(uint32_t& status) = 0;

    // Optional: a port whose driver counts the changes of its input lines (on Linux
    // TIOCGICOUNT, kept by the 8250 and the common USB serial drivers) reports the CTS count
    // with the level that goes with it, so that pulses on CTS can be counted without sampling
    // the line. False where the driver keeps no such count (a pseudo-terminal) or the port is
    // not open: the caller then samples the line.
    virtual bool get_cts_change_count(CtsChangeCount& count) {
        static_cast<void>(count);
        return false;
    }

    // Reads up to n bytes under the time-outs in force; returns the number read.
    virtual std::size_t read(uint8_t* data, std::size_t n) = 0;
    // Writes n bytes; returns the number written.
    virtual std::size_t write(const uint8_t* data, std::size_t n) = 0;

    // The reason of the latest failure; a port that keeps none says "no failure recorded".
    virtual SerialError last_error() const { return {}; }
};

}  // namespace vl
