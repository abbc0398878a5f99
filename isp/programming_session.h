#pragma once
// The AVR chip's serial programming mode over the adapter's lines: a session resets the chip
// into programming mode, gets Programming Enable echoed (with resynchronising clock pulses when
// the chip's bit count is out of step), reads the three signature bytes and judges the part
// family. The chip is left held in reset, in programming mode, whatever the result.
//
// Each instruction is four bytes, sent as two 16-bit words most significant byte first; the
// chip echoes the second byte while the third is sent and answers a read in the fourth.
//
// The processor info text (state.programming.processor_info_text) is four slots of 16
// characters, written one after the other so that they read as one text:
//   "Vendor Code: VV\n" "Part Family: FF\n" "Part Number: NN\n" "Echo 53 received"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/program_state.h"

namespace vl {

inline constexpr uint16_t kProgrammingEnableWord = 0xAC53;
inline constexpr uint8_t kProgrammingEnableEcho = 0x53;
inline constexpr uint16_t kReadSignatureWord = 0x3000;
// The AVR's own rule: an out-of-step chip gets one clock pulse per further attempt; the data
// sheets give 32 attempts, the program allows a few more.
inline constexpr int kResyncAttempts = 35;
inline constexpr std::size_t kInfoSlotWidth = 16;
// The slot that reads "Echo 53 received" after a signature reading.
inline constexpr std::size_t kInfoEchoSlot = 3;

// Part families: 0x90 to 0x94 are the parts this program accepts; a locked chip answers its
// signature as 0x00 0x01 0x02, an erased one as 0xFF.
inline constexpr uint8_t kFirstAcceptedFamily = 0x90;
inline constexpr uint8_t kLastAcceptedFamily = 0x94;
inline constexpr uint8_t kLockedFamily = 0x01;
inline constexpr uint8_t kErasedFamily = 0xFF;

// Session results besides 0 (success) and 1 (failure, last_error_text set).
inline constexpr int kSessionLocked = 2;

// 0 = the chip is in programming mode with an accepted family, or with an erased signature
// (after a warning box); 1 = failure; 2 = chip locked; last_error_text set on 1 and 2.
[[nodiscard]] int open_programming_session(ProgramState& state);

// One Programming Enable; returns the echo (the high byte of enable_echo_word).
uint8_t programming_enable(ProgramState& state);
// Up to 35 further Programming Enables, each followed by a positive clock pulse, stopping at
// the first one echoed.
void resync_programming(ProgramState& state);
// Reads the three signature bytes, fills the processor info text; returns the part family.
uint8_t read_signature(ProgramState& state);

// Writes content into slot `slot` of text: whatever stood from that slot on is replaced.
void write_info_slot(std::string& text, std::size_t slot, std::string_view content);

}  // namespace vl
