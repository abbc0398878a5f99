#pragma once
// The AVR chip's serial programming engine, as the data sheets describe it. The chip enters
// programming mode when its reset line falls while the clock is low (or at power-up with both
// low) and takes instructions 20 ms later. An instruction is four bytes, taken in at the
// rising clock edges, most significant bit first; the chip puts its answer bits out at the
// falling edges, so a bit is valid from the falling edge before the host's rising edge:
//   byte 2 is shifted out while byte 3 comes in (the echo of 0x53 of Programming Enable);
//   a read answers in byte 4: Read Signature Byte 0x30 0x00 b, Read Fuse bits 0x50 0x00,
//   Read Fuse High bits 0x58 0x08, Read Lock bits 0x58 0x00.
// Until Programming Enable has been taken in step the chip answers nothing (data out low). A
// chip out of step frames the host's bytes at another bit; each further clock pulse moves it
// on by one bit.

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "sim/programming_chip.h"

namespace vl::sim {

// One instruction as the chip framed it, and the byte it shifted out during the fourth byte.
struct ProgrammingRecord {
    uint64_t time_ns = 0;
    std::array<uint8_t, 4> bytes{};  // taken in
    std::array<uint8_t, 4> sent{};   // shifted out during each of them
    bool enabled = false;            // programming was enabled when the instruction ended
};

// "enable -> 53", "signature 01 -> 93", "fuse low -> 3F", "fuse high -> C1", "lock bits -> FF",
// "ignored 58 A6 00 00" (before programming is enabled), "unknown 20 00 00 00".
std::string format_programming_record(const ProgrammingRecord& record);

class SerialProgrammingEngine {
  public:
    // The time the data sheets ask between entering programming mode and the first instruction.
    static constexpr uint64_t kListenAfterNs = 20'000'000;
    // The latest records kept, plenty for many sessions.
    static constexpr std::size_t kLogCapacity = 10'000;

    explicit SerialProgrammingEngine(const ProgrammingChip& chip) : chip_(chip) {}

    // The reset line fell at at_ns with the clock at clock_high: programming mode is entered
    // only with the clock low.
    void enter(bool clock_high, uint64_t at_ns);
    // The reset line rose: the chip leaves programming mode and runs.
    void leave();
    // A clock edge while the chip is held in reset; returns the level of data out.
    bool clock_edge(bool high, bool data_in, uint64_t at_ns);
    bool output() const;
    bool in_programming_mode() const { return entered_; }

    const std::deque<ProgrammingRecord>& log() const { return log_; }
    // One record a line, each ending in '\n'.
    std::string log_text() const;
    void clear_log() { log_.clear(); }

  private:
    void rising_edge(bool data_in, uint64_t at_ns);
    void falling_edge();
    // What goes out during the next byte, once byte `index` (0 to 3) has come in.
    uint8_t answer_after(int index);
    uint8_t read_answer();
    void complete_instruction(uint64_t at_ns);
    bool locked_now() const;

    const ProgrammingChip& chip_;
    bool entered_ = false;
    uint64_t listening_from_ns_ = 0;
    bool enabled_ = false;  // Programming Enable taken in step since the entry
    int readings_ = 0;      // signature readings completed since power-up
    int bit_count_ = 0;     // bits of the current instruction taken in, 0 to 31
    uint8_t in_ = 0;
    bool took_rising_ = false;  // the clock's last rising edge counted
    std::array<uint8_t, 4> bytes_{};
    std::array<uint8_t, 4> sent_{};
    uint8_t pending_ = 0;  // the next byte to shift out
    uint8_t out_ = 0;      // the byte being shifted out
    int shown_bit_ = -1;   // its bit on data out; -1: nothing driven yet (low)
    std::deque<ProgrammingRecord> log_;
};

}  // namespace vl::sim
