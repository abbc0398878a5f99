/*
 * Plays the chip's side of serial programming, one clock edge at a time. enter starts a session,
 * and clock_edge then passes rising edges to rising_edge, which gathers the host's bits and
 * prepares the answer to each full byte in pending_, and falling edges to falling_edge, which puts
 * that answer on data out bit by bit. Every 32 bits complete_instruction adds a record to the log,
 * which format_programming_record turns into text. Bits, bytes and the enabled state start anew
 * with each enter, while the count of signature readings and the log carry on.
 */
#include "sim/serial_programming_engine.h"

#include <cstdio>

namespace vl::sim {
namespace {

constexpr int kInstructionBits = 32;
constexpr uint8_t kEnableFirst = 0xAC;
constexpr uint8_t kEnableSecond = 0x53;
constexpr uint8_t kReadSignature = 0x30;
constexpr uint8_t kReadFuseLow = 0x50;
constexpr uint8_t kReadFuseHighOrLock = 0x58;
constexpr uint8_t kFuseHighSelect = 0x08;
constexpr uint8_t kLockSelect = 0x00;

std::string hex(uint8_t byte) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(byte));
    return text;
}

// Gives an empty name for an instruction it does not know; format_programming_record relies on
// that. The tests match those in read_answer, so a new read instruction belongs in both.
std::string known_name(const std::array<uint8_t, 4>& bytes) {
    if (bytes[0] == kEnableFirst && bytes[1] == kEnableSecond) {
        return "enable";
    }
    if (bytes[0] == kReadSignature) {
        return "signature " + hex(bytes[2] & 0x03);
    }
    if (bytes[0] == kReadFuseLow && bytes[1] == 0x00) {
        return "fuse low";
    }
    if (bytes[0] == kReadFuseHighOrLock && bytes[1] == kFuseHighSelect) {
        return "fuse high";
    }
    if (bytes[0] == kReadFuseHighOrLock && bytes[1] == kLockSelect) {
        return "lock bits";
    }
    return "";
}

}  // namespace

std::string format_programming_record(const ProgrammingRecord& record) {
    const std::string name = record.enabled ? known_name(record.bytes) : "";
    // Enable is answered one byte earlier than the reads: its 0x53 echo goes out during the third
    // byte, a read's value during the fourth.
    if (name == "enable") {
        return name + " -> " + hex(record.sent[2]);
    }
    if (!name.empty()) {
        return name + " -> " + hex(record.sent[3]);
    }
    std::string text = record.enabled ? "unknown" : "ignored";
    for (uint8_t byte : record.bytes) {
        text += ' ' + hex(byte);
    }
    return text;
}

void SerialProgrammingEngine::enter(bool clock_high, uint64_t at_ns) {
    entered_ = !clock_high;
    listening_from_ns_ = at_ns + kListenAfterNs;
    enabled_ = false;
    // With 3 bits out of step the count starts at 3, so the first instruction ends after 29 clock
    // pulses instead of 32.
    bit_count_ = chip_.out_of_step_bits % kInstructionBits;
    took_rising_ = false;
    in_ = 0;
    bytes_ = {};
    sent_ = {};
    pending_ = 0;
    out_ = 0;
    shown_bit_ = -1;
}

void SerialProgrammingEngine::leave() {
    entered_ = false;
    shown_bit_ = -1;
}

bool SerialProgrammingEngine::output() const {
    return entered_ && shown_bit_ >= 0 && ((out_ >> shown_bit_) & 1) != 0;
}

bool SerialProgrammingEngine::clock_edge(bool high, bool data_in, uint64_t at_ns) {
    // Edges before the chip listens, or on a chip that never does, are not counted.
    if (entered_ && chip_.answers && at_ns >= listening_from_ns_) {
        if (high) {
            // A falling edge counts only after a counted rising edge. Otherwise a clock that rose
            // before the chip listened and fell afterwards would start shifting out an answer too
            // early.
            rising_edge(data_in, at_ns);
        } else if (took_rising_) {
            falling_edge();
        }
    }
    return output();
}

void SerialProgrammingEngine::rising_edge(bool data_in, uint64_t at_ns) {
    took_rising_ = true;
    // The eight-bit cast pushes out older bits, so in_ needs no clearing between bytes.
    in_ = static_cast<uint8_t>((in_ << 1) | (data_in ? 1 : 0));
    ++bit_count_;
    if (bit_count_ % 8 != 0) {
        return;
    }
    const int index = bit_count_ / 8 - 1;
    bytes_[index] = in_;
    // Must follow the storing of the byte, as the answer is worked out from bytes_ up to this
    // index.
    pending_ = answer_after(index);
    if (bit_count_ == kInstructionBits) {
        complete_instruction(at_ns);
        // Back to 0 before the next falling edge, which keeps the index into sent_ within 0 to 3.
        bit_count_ = 0;
    }
}

void SerialProgrammingEngine::falling_edge() {
    took_rising_ = false;
    if (bit_count_ % 8 == 0) {
        // A byte has come in: the first bit of the next answer goes out.
        out_ = pending_;
        // Bit 7 goes out first, and the seven falling edges that follow step down to bit 0. After
        // 16 bits taken in, the byte now starting is recorded as sent_[2].
        shown_bit_ = 7;
        sent_[bit_count_ / 8] = out_;
    } else if (shown_bit_ >= 0) {
        --shown_bit_;
    }
}

uint8_t SerialProgrammingEngine::answer_after(int index) {
    switch (index) {
        case 0:
            return enabled_ ? bytes_[0] : 0x00;
        case 1:
            // Enabling takes effect at once, so the same call already returns the 0x53 echo. It
            // then lasts until the next enter.
            if (bytes_[0] == kEnableFirst && bytes_[1] == kEnableSecond) {
                enabled_ = true;
            }
            return enabled_ ? bytes_[1] : 0x00;
        case 2:
            return enabled_ ? read_answer() : 0x00;
        default:
            return 0x00;
    }
}

bool SerialProgrammingEngine::locked_now() const {
    // With locked_readings 2, readings 0 and 1 answer as locked and the third gives the chip's own
    // signature.
    return chip_.locked_readings == kLockedForever || readings_ < chip_.locked_readings;
}

// The byte shifted out during the fourth byte; instructions that read nothing echo the third.
uint8_t SerialProgrammingEngine::read_answer() {
    const uint8_t first = bytes_[0];
    const uint8_t second = bytes_[1];
    if (first == kReadSignature) {
        const int b = bytes_[2] & 0x03;
        if (b > 2) {
            return 0xFF;
        }
        // A locked chip answers with the index itself, which gives 0x00 0x01 0x02.
        const uint8_t answer = locked_now() ? static_cast<uint8_t>(b) : chip_.signature[b];
        // A reading counts as done at byte 2, after its answer has been chosen, so bytes read in
        // the order 0, 1, 2 all come from the same state. A host that never reads byte 2 does not
        // move the count on.
        if (b == 2) {
            ++readings_;
        }
        return answer;
    }
    if (first == kReadFuseLow && second == 0x00) {
        return chip_.fuse_low;
    }
    if (first == kReadFuseHighOrLock && second == kFuseHighSelect) {
        return chip_.fuse_high;
    }
    if (first == kReadFuseHighOrLock && second == kLockSelect) {
        return chip_.lock_bits;
    }
    return bytes_[2];
}

void SerialProgrammingEngine::complete_instruction(uint64_t at_ns) {
    log_.push_back(ProgrammingRecord{at_ns, bytes_, sent_, enabled_});
    // The oldest record goes first, so the log keeps the latest kLogCapacity instructions.
    if (log_.size() > kLogCapacity) {
        log_.pop_front();
    }
}

std::string SerialProgrammingEngine::log_text() const {
    std::string text;
    for (const ProgrammingRecord& record : log_) {
        text += format_programming_record(record);
        text += '\n';
    }
    return text;
}

}  // namespace vl::sim
