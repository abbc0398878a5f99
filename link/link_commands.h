#pragma once
// The five commands of the controller's firmware: read and write one parameter byte, and select,
// load and program a page of program memory. Each has a UART form (used on a UartLink) and an
// SPI form (used otherwise); the result byte is also left in state.received_value.

#include <cstdint>
#include <string_view>

#include "core/program_state.h"
#include "resources/texts.h"

namespace vl {

inline constexpr uint8_t kCommandRead = 0x55;     // "U"
inline constexpr uint8_t kCommandWrite = 0x56;    // "V"
inline constexpr uint8_t kCommandSelect = 0x57;   // "W"
inline constexpr uint8_t kCommandProgram = 0x58;  // "X", followed by "U" and "3"
inline constexpr uint8_t kCommandLoad = 0x59;     // "Y"
inline constexpr uint8_t kProgramConfirm = 0x33;  // "3"

inline constexpr Text kWriteError{TextId::LineWriteError};
inline constexpr Text kCaptionWriteError{TextId::LineCaptionErrorMark};

// The parameter byte at address; a missing UART reply reads as 0x20 and sets
// state.reply_missing, after which no read is sent until the next connection. Over SPI a read
// during which the adapter stopped answering (state.port.line_lost) sets it as well. A byte that
// arrived is added to the running command's outcome (cells_read).
uint8_t read_param_byte(ProgramState& state, uint8_t address);
// Writes the low 8 bits of value; 0 when the byte read back equals value, else 1.
[[nodiscard]] int write_param_byte(ProgramState& state, uint8_t address, int value);
// The same, showing "Schreibfehler!" on a mismatch (the command's failure: WriteMismatch).
[[nodiscard]] int write_param_byte_checked(ProgramState& state, uint8_t address, int value);

void select_page(ProgramState& state, uint32_t page);
void load_page_byte(ProgramState& state, uint8_t offset, uint8_t data);
// 0 when the controller reports having programmed page (compared in full), else 1.
[[nodiscard]] int program_page(ProgramState& state, uint32_t page);

}  // namespace vl
