#pragma once
// The command bytes the simulated firmware understands on both its SPI and its UART side.
// Kept apart from the program's own constants on purpose: the model is an outside device,
// so a wrong byte in the program shows up in the tests instead of agreeing by construction.

#include <cstdint>

namespace vl::sim::firmware {

inline constexpr uint8_t kProbe = 0xFE;
inline constexpr uint8_t kRead = 0x55;
inline constexpr uint8_t kWrite = 0x56;
inline constexpr uint8_t kSelect = 0x57;
inline constexpr uint8_t kProgram = 0x58;
inline constexpr uint8_t kLoad = 0x59;
inline constexpr uint8_t kProgramKey = 0x55;
inline constexpr uint8_t kProgramConfirm = 0x33;

}  // namespace vl::sim::firmware
