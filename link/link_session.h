#pragma once
// The link session: finds out how the controller can be reached now (UART bytes at 19200 baud
// or the bit-banged SPI lines) and records it in state.link_mode.

#include <cstdint>
#include <string_view>

#include "core/program_state.h"

namespace vl {

// Device codes of the probe.
inline constexpr uint8_t kDeviceCodeVarlo = 0xFC;

// Handshake bytes of the UART link.
inline constexpr uint8_t kHandshakeWake = 0xD0;
inline constexpr uint8_t kHandshakeConnect = 0xD2;
inline constexpr uint8_t kHandshakeAck = 0xD3;
inline constexpr uint8_t kProbeByte = 0xFE;

inline constexpr uint32_t kUartBaudRate = 19200;
inline constexpr ReadTimeouts kSessionReadTimeouts{3, 0, 400};

// Boxes of the session.
inline constexpr std::string_view kWrongDevice = "falsches Gerät!";
inline constexpr std::string_view kNoConnection = "Keine Verbindung!";
inline constexpr std::string_view kCaptionError = "Error";
inline constexpr std::string_view kCaptionErrorLoud = "ERROR!";

// True for the codes of a device of another kind (as opposed to no answer at all).
bool is_other_device(uint8_t device_code);

// 0 = link_mode is UartLink or SpiLink; 1 = failure (shown, or only in last_error_text when
// the port could not be opened or configured).
int connect_controller(ProgramState& state);

enum class ConnectOutcome {
    Connected,
    FailedShown,    // a box has told the user
    FailedUnshown,  // the port could not be reopened or configured: only last_error_text
};
// connect_controller, telling whether a failure has been shown to the user yet.
ConnectOutcome connect_controller_outcome(ProgramState& state);
// Two probe bytes 0xFE over SPI; the second answer is the device code.
uint8_t probe_device(ProgramState& state);
// The same with 5 ms before, between and after the bytes.
uint8_t probe_device_paced(ProgramState& state);

// The line settings of the UART link: 19200 baud 8N1, no flow control or parity checking,
// DTR and RTS lowered and left to the program.
LineSettings uart_link_settings();

}  // namespace vl
