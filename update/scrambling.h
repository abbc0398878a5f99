#pragma once
// The scrambled update file: its layout and the three constants of its running key. The
// program's reader and the packer vlupd both take them from here and nowhere else, so that a
// file the packer writes is one the program accepts. Changing any constant makes every
// scrambled file written before it unreadable ("wrong file!").
//
// A scrambled file is a row of 32-bit words, each stored least significant byte first:
//   offset   0  words 0-18   header, not interpreted, in the checksum
//   offset  76  word 19      not interpreted, not in the checksum
//   offset  80  check_word   checksum XOR start key, not in the checksum
//   offset  84  word 21      not interpreted, not in the checksum
//   offset  88  key_word     start key = (key_word + kScrambleAddend) XOR kScrambleMask
//   offset  92  words 23-39  not interpreted, in the checksum
//   offset 160  pairs        word A = text word 1 XOR key, word B = text word 2 XOR (key + step),
//                            after which the key advances by two steps
// The checksum adds the eight 4-bit groups of every word in it; from offset 88 on it runs to
// the last whole word, or to the first word whose 32 bits are all ones, which reads as the end
// of the file (a writer avoids such words).

#include <cstddef>
#include <cstdint>

namespace vl {

// The three constants, each a fraction of a well-known irrational number, so that they are
// plainly not chosen to hide anything and have their bits well mixed.
// Added to key_word: sqrt(2) - 1, as 32 bits of fraction.
inline constexpr uint32_t kScrambleAddend = 0x6A09E667;
// XORed with the sum: sqrt(3) - 1, as 32 bits of fraction.
inline constexpr uint32_t kScrambleMask = 0xBB67AE85;
// The running key's advance per word: the golden ratio's fraction. It is odd, so the key runs
// through all 2^32 values before one repeats.
inline constexpr uint32_t kScrambleStep = 0x9E3779B9;

inline constexpr std::size_t kScrambledWordSize = 4;
inline constexpr std::size_t kScrambledHeaderSize = 160;
inline constexpr std::size_t kScrambledPairSize = 2 * kScrambledWordSize;
// Words 0-18 enter the checksum; 19, check_word and 21 do not; from key_word on all do.
inline constexpr std::size_t kChecksumHeaderWords = 19;
inline constexpr std::size_t kCheckWordOffset = 80;
inline constexpr std::size_t kKeyWordOffset = 88;
// A stored word of all ones reads like the end of the file.
inline constexpr uint32_t kEndOfFileWord = 0xFFFFFFFF;

constexpr uint32_t start_key_of(uint32_t key_word) {
    return (key_word + kScrambleAddend) ^ kScrambleMask;
}

// What one word adds to the checksum: its eight 4-bit groups, each 0 to 15.
constexpr uint32_t nibble_sum(uint32_t word) {
    uint32_t sum = 0;
    for (int group = 0; group < 8; ++group) {
        sum += (word >> (4 * group)) & 0xF;
    }
    return sum;
}

}  // namespace vl
