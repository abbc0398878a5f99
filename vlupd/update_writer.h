#pragma once
// Writes update files in both forms from the bytes to load, as the program reads them back
// (update/update_file.h): the plain form one record line a byte, the scrambled form one pair of
// words a record behind its header, with the constants of update/scrambling.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vl::pack {

// One byte of program memory and where it is loaded.
struct LoadByte {
    uint16_t address = 0;
    uint8_t value = 0;

    bool operator==(const LoadByte&) const = default;
};

// "AAAA:00DD": the address and the byte in upper-case hexadecimal; positions 5 and 6, which the
// program checks but does not use, hold "00".
std::string record_line_of(LoadByte byte);

// The plain form: one record line a byte, each ended by a line feed.
std::string plain_update_text(std::span<const LoadByte> bytes);

// The scrambled form of the given record lines, in their order. Of each line the characters at
// positions 0 to 3 and 5 to 8 are stored (position 4 always reads back as ":"); a shorter line
// is padded with NUL. key_seed is the first key_word tried; the key_word written is the first
// from it on with which no stored word from offset 88 on is all ones (such a word would read as
// the end of the file).
std::string scrambled_update_bytes(std::span<const std::string> record_lines, uint32_t key_seed);
// The scrambled form of the bytes, with a key_word seeded from their content, so that the same
// bytes always give the same file.
std::string scrambled_update_bytes(std::span<const LoadByte> bytes);

// The file name that carries the two versions the update fits: "V1011-1012.upd" for 0x1011 and
// 0x1012. Each version is 0 to 0xFFFF.
std::string update_file_name_for(int first_version, int second_version);

// A version as given on the command line: one to four hexadecimal digits ("1011" is 0x1011).
std::optional<int> parse_version(std::string_view text);

}  // namespace vl::pack
