#pragma once
// Menu item "Prozessor-Info": the chip's signature, lock bits and fuses, read in its serial
// programming mode. Works only over the SPI link; between its two programming-mode sessions the
// firmware is restarted and probed, so that another product on the adapter is never touched a
// second time. The chip is left held in reset, in programming mode.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/program_state.h"
#include "platform/dialog_window.h"

namespace vl {

// The fuse and lock reads: first word of the instruction; the second is 0x0000, and the value
// comes in the fourth byte.
inline constexpr uint16_t kReadFuseHighWord = 0x5808;
inline constexpr uint16_t kReadFuseLowWord = 0x5000;
inline constexpr uint16_t kReadLockBitsWord = 0x5800;

// The command handler of menu item 1225.
void show_processor_info(ProgramState& state, DialogWindow& main_window);

// One fact of the chip under the name its line of the processor info shows.
struct ChipFact {
    std::string_view name;
    uint8_t value;
};

// The chip's facts in the order of the processor info's lines: signature, lock bits, fuses.
std::array<ChipFact, 6> chip_fact_lines(const ChipFacts& chip);

// Completes the processor info text of a session: slot 3 becomes a line feed, then the lock
// bits and the two fuse bytes follow, one line each.
void complete_processor_info(std::string& text, uint8_t lock_bits, uint8_t fuse_high,
                             uint8_t fuse_low);

}  // namespace vl
