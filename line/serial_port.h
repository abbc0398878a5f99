#pragma once
// The adapter's serial port: open and configure it, byte I/O of the UART protocol, and the
// four line operations (the PinDriver) on which the bit-banged transfer is built.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/program_state.h"
#include "resources/texts.h"

namespace vl {

// Messages of the port operations.
inline constexpr Text kComInitError{TextId::LineComInitError};
inline constexpr Text kCannotReadSettings{TextId::LineCannotReadSettings};
inline constexpr Text kCannotWriteSettings{TextId::LineCannotWriteSettings};
inline constexpr Text kCannotWriteTimeouts{TextId::LineCannotWriteTimeouts};

inline constexpr uint32_t kOpenBaudRate = 1200;
// A drain reads up to this many bytes: more than any stale reply or handshake echo holds.
inline constexpr std::size_t kDrainLength = 20;
// A reply is read into the receive buffer after its first bytes are blanked: a missing byte then
// reads as a blank, and the blanks end with a NUL as a text would.
inline constexpr std::size_t kBlankedReplyLength = 16;
// The status line is padded with blanks to this length, so that a shorter text covers a longer
// one shown before it.
inline constexpr std::size_t kStatusLinePadding = 80;

inline constexpr ReadTimeouts kShortReadTimeouts{3, 0, 5};
inline constexpr ReadTimeouts kFlushedReadTimeouts{3, 0, 100};

// 0 = open and configured (or already open); 1 = failure with the reason in last_error_text,
// and why the port failed and what to do in last_error_detail. A port whose device has gone
// away under the open handle is closed and opened anew.
[[nodiscard]] int open_adapter_port(ProgramState& state);
// A failing call on the port: message becomes last_error_text, with the detail the serial
// device's last failure calls for. Returns 1.
int fail_on_port(ProgramState& state, std::string_view message);
void close_adapter_port(ProgramState& state);

// Discards pending input and leaves the read total time-out at 100 ms.
void flush_receive(ProgramState& state);
void send_link_byte(ProgramState& state, uint8_t byte);
// Blank-fills the start of the receive buffer, then reads up to count bytes into it; returns
// how many arrived (the handshakes only look at the buffer, the commands at the count too).
std::size_t receive_reply(ProgramState& state, std::size_t count);
// Reads up to count bytes into the receive buffer as it stands (no blank fill); returns how
// many arrived.
std::size_t receive_raw(ProgramState& state, std::size_t count);

// The PinDriver. Levels are 0 or 1; set_reset(1) lets the controller run.
void set_data_out(ProgramState& state, int level);
void set_clock(ProgramState& state, int level);
void set_reset(ProgramState& state, int level);
int read_data_in(ProgramState& state);

// Shows a progress text in the current window's StatusField: cut at the first control
// character, padded with 80 blanks, painted at once.
void show_status_line(ProgramState& state, std::string_view text);

}  // namespace vl
