#include "controller/cell_addresses.h"

namespace vl {
namespace {

constexpr int kGovernorBase8Mhz = 174666;
constexpr int kGovernorOffset8Mhz = 19;
constexpr int kGovernorBase16Mhz = 326947;
constexpr int kGovernorOffset16Mhz = 22;

}  // namespace

int governor_frequency_hz(uint16_t word, uint8_t clock_mhz) {
    if (clock_mhz == kClock8Mhz) {
        return kGovernorBase8Mhz / (word + kGovernorOffset8Mhz);
    }
    return kGovernorBase16Mhz / (word + kGovernorOffset16Mhz);
}

std::optional<uint16_t> governor_word_from_frequency(int frequency_hz, uint8_t clock_mhz) {
    if (frequency_hz <= 0) {
        return std::nullopt;
    }
    const int word = clock_mhz == kClock8Mhz
                         ? kGovernorBase8Mhz / frequency_hz - kGovernorOffset8Mhz
                         : kGovernorBase16Mhz / frequency_hz - kGovernorOffset16Mhz;
    if (word < 0 || word > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(word);
}

uint8_t lock_byte_with(uint8_t kept, bool lock_rc_setup, bool lock_test_program) {
    uint8_t value = kept | kLockBitRcSetup | kLockBitTestProgram;
    if (lock_rc_setup) {
        value &= static_cast<uint8_t>(~kLockBitRcSetup);
    }
    if (lock_test_program) {
        value &= static_cast<uint8_t>(~kLockBitTestProgram);
    }
    return value;
}

}  // namespace vl
