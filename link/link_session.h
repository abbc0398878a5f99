#pragma once
// The link session: finds out how the controller can be reached now (UART bytes at 19200 baud
// or the bit-banged SPI lines) and records it in state.link_mode.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/program_state.h"

namespace vl {

// Device codes of the probe: this controller, and the devices of other kinds that answer the
// same probe (any other code means that nothing answered).
inline constexpr uint8_t kDeviceCodeVarlo = 0xFC;
inline constexpr std::array<uint8_t, 4> kOtherDeviceCodes{0xFA, 0xFB, 0xFD, 0xFE};

// Handshake bytes of the UART link.
inline constexpr uint8_t kHandshakeWake = 0xD0;
inline constexpr uint8_t kHandshakeConnect = 0xD2;
inline constexpr uint8_t kHandshakeAck = 0xD3;
inline constexpr uint8_t kProbeByte = 0xFE;

inline constexpr uint32_t kUartBaudRate = 19200;
inline constexpr ReadTimeouts kSessionReadTimeouts{3, 0, 400};

// True for the codes of a device of another kind (as opposed to no answer at all).
[[nodiscard]] bool is_other_device(uint8_t device_code);

// How connect_controller ended. The link session shows nothing itself: the command frame
// (controller/) tells the user what each failure means.
enum class ConnectResult {
    Connected,       // link_mode is UartLink or SpiLink
    PortUnusable,    // the port could not be reopened or configured; last_error_text says why
    AdapterMissing,  // the adapter vanished before the SPI probe; last_error_text says so
    WrongDevice,     // a device of another kind answered the probe; link_mode is NoLink
    NoAnswer,        // nothing answered the probe; link_mode is NoLink
};

// Finds the link the controller answers on now and records it in state.link_mode.
[[nodiscard]] ConnectResult connect_controller(ProgramState& state);
// Two probe bytes 0xFE over SPI; the second answer is the device code.
[[nodiscard]] uint8_t probe_device(ProgramState& state);
// The same with 5 ms before, between and after the bytes.
[[nodiscard]] uint8_t probe_device_paced(ProgramState& state);

// The line settings of the UART link: 19200 baud 8N1, no flow control or parity checking,
// DTR and RTS lowered and left to the program.
LineSettings uart_link_settings();

}  // namespace vl
