#pragma once
// What the controller's AVR chip answers in its serial programming mode: its signature, fuses
// and lock bits, and the faults a chip can show there.

#include <array>
#include <cstdint>

namespace vl::sim {

// Signature readings a chip answers as locked before it gives its own signature: every one.
inline constexpr int kLockedForever = -1;

struct ProgrammingChip {
    // Vendor 0x1E (Atmel), family 0x93 (8 KB of flash), part 0x07: an ATmega8.
    std::array<uint8_t, 3> signature{0x1E, 0x93, 0x07};
    // External crystal, slowly rising power, brown-out detection at 4.0 V.
    uint8_t fuse_low = 0x3F;
    // Serial programming enabled, EEPROM kept through a chip erase, boot size 1024 words.
    uint8_t fuse_high = 0xC1;
    uint8_t lock_bits = 0xFF;  // nothing locked
    // The chip's bit count at every entry into programming mode (0 to 31): a chip whose clock
    // count is out of step needs as many further clock pulses as are missing to 32.
    int out_of_step_bits = 0;
    // Readings of the signature (bytes 0, 1 and 2) that answer as a locked chip, 0x00 0x01 0x02,
    // before the chip's own signature: 0 none, kLockedForever every one.
    int locked_readings = 0;
    // False: a chip that never takes an instruction (its data out stays low).
    bool answers = true;
};

}  // namespace vl::sim
