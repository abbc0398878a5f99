// Fuzz target: an update file with any content, read the way the update command reads it: the
// form told by byte 4, the scrambled checksum, every record through the reader of the form
// chosen, each record line judged by the record rules and its values read.
//
// Input: byte 0 picks the reader (bit 0: scrambled, else plain; bit 1: the form that
// detect_update_form tells instead; bit 2: the scrambled body is given as text, eight
// characters a record, positions 0 to 3 and 5 to 8, and scrambled here with the file's start
// key), the rest is the file.
//
// Promises checked: the form is plain exactly when the file has eight bytes and byte 4 is ":";
// the checksum's start key comes from the word at offset 88, and a file too short for it is
// never taken; the reader ends, keeps at most its buffer, and delivers lines as the form
// defines them (plain: no line end, no 0xFF, not starting with NUL; scrambled: at most ten
// characters, ":" at 4 unless a line feed ended it, one line feed, last; at most one record a
// pair; a body given as text reads back as that text); a pass counts as scan_update_records
// counts; a record that keeps the rules gives the address and byte its hexadecimal digits
// spell.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "update/scrambling.h"
#include "update/update_file.h"

namespace vl::fuzz {
namespace {

constexpr uint8_t kScrambledBit = 0x01;
constexpr uint8_t kDetectedFormBit = 0x02;
constexpr uint8_t kTextBodyBit = 0x04;
constexpr std::size_t kScrambledLineLength = 10;

// The file as an open input in memory (fmemopen needs a writable buffer, and one byte at
// least: the empty file is left to the unit tests).
UpdateInput input_of(std::string& bytes) {
    return UpdateInput(fmemopen(bytes.data(), bytes.size(), "rb"));
}

uint32_t word_at(std::string_view bytes, std::size_t offset) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        word |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return word;
}

int hex_value(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

std::string shown(std::string_view line) {
    std::string text;
    char byte[8];
    for (const char c : line) {
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        text += byte;
    }
    return text;
}

void check_rules_and_values(const std::string& line) {
    const RecordFault fault = check_update_record(line);
    const bool separator = line.size() > 4 && line[4] == ':';
    require((fault == RecordFault::NoSeparator) == !separator,
            "rule 1 fails exactly without \":\" at position 4", shown(line));
    if (fault != RecordFault::None) {
        return;
    }
    require(line.size() >= 9, "a record that keeps the rules has nine characters", shown(line));
    for (std::size_t at = 0; at < 9; ++at) {
        const unsigned char c = static_cast<unsigned char>(line[at]);
        require(c >= '0' && c <= 'F', "a record that keeps the rules holds only \"0\" to \"F\"",
                shown(line));
        if (at != 4 && at != 5 && at != 6) {
            require(c <= '9' || c >= 'A', "address and data are hexadecimal digits", shown(line));
        }
    }
    const RecordValues values = read_record_values(line);
    const int address = hex_value(line[0]) << 12 | hex_value(line[1]) << 8 |
                        hex_value(line[2]) << 4 | hex_value(line[3]);
    const int data = hex_value(line[7]) << 4 | hex_value(line[8]);
    require(values.address == address && values.data_byte == data,
            "a record gives the address and byte its digits spell", shown(line));
    require(address / kUpdatePageSize <= kHighestUpdatePage,
            "a record that keeps the rules lies on a page the link can name", shown(line));
}

void check_plain_line(const std::string& line) {
    require(line.size() <= kRecordLineCapacity, "a plain line fits the buffer");
    for (const char c : line) {
        require(c != '\n' && c != '\r' && static_cast<unsigned char>(c) != 0xFF && c != 0x1A,
                "a plain line holds no line end, 0xFF or 0x1A", shown(line));
    }
    require(line.empty() || line[0] != '\0', "a plain line never starts with NUL", shown(line));
}

void check_scrambled_line(const std::string& line) {
    require(!line.empty() && line.size() <= kScrambledLineLength && line.back() == '\n' &&
                line.find('\n') == line.size() - 1,
            "a scrambled line ends at its first line feed, at most ten characters", shown(line));
    require(line.size() <= 5 || line[4] == ':', "a whole scrambled line has \":\" at 4",
            shown(line));
}

void put_word(std::string& bytes, std::size_t offset, uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(word >> (8 * i));
    }
}

// Scrambles the text pairs of the body in place with the running key from start_key; returns
// the record lines they read back as (up to the first line feed, or the pair whose word B
// comes out all ones, which ends the data).
std::vector<std::string> scramble_text_body(std::string& bytes, uint32_t start_key) {
    std::vector<std::string> lines;
    uint32_t key = start_key;
    for (std::size_t at = kScrambledHeaderSize; at + kScrambledPairSize <= bytes.size();
         at += kScrambledPairSize) {
        std::string line = bytes.substr(at, 4) + ":" + bytes.substr(at + 4, 4) + "\n";
        const uint32_t word_b = word_at(bytes, at + 4) ^ (key + kScrambleStep);
        put_word(bytes, at, word_at(bytes, at) ^ key);
        put_word(bytes, at + 4, word_b);
        key += 2 * kScrambleStep;
        if (word_b == kEndOfFileWord) {
            break;
        }
        lines.push_back(line.substr(0, line.find('\n') + 1));
    }
    return lines;
}

void check_text_body(std::string& bytes, uint32_t start_key) {
    const std::vector<std::string> expected = scramble_text_body(bytes, start_key);
    UpdateReader reader;
    attach_update_reader(reader, input_of(bytes), UpdateFileForm::ScrambledForm, start_key);
    std::size_t record = 0;
    while (read_update_record(reader) == 0) {
        require(record < expected.size() && reader.record_line == expected[record],
                "a scrambled record reads back as its text", shown(reader.record_line));
        ++record;
    }
    require(record == expected.size(), "every scrambled pair before the end is read");
}

void check_detection(std::string& bytes) {
    const UpdateInput input = input_of(bytes);
    require(input != nullptr, "fmemopen works");
    const bool plain = bytes.size() >= 8 && bytes[4] == ':';
    require((detect_update_form(input.get()) == UpdateFileForm::PlainForm) == plain,
            "the form is plain exactly when byte 4 of eight is \":\"");
}

uint32_t check_checksum(std::string& bytes) {
    const UpdateInput input = input_of(bytes);
    const ScrambledCheck check = verify_scrambled_input(input.get());
    require(check.verdict != ScrambledVerdict::CannotOpen, "an open input is read");
    if (bytes.size() < kKeyWordOffset + 4) {
        require(check.verdict == ScrambledVerdict::Mismatch && check.start_key == 0,
                "a file too short for key_word is never taken");
        return 0;
    }
    require(check.start_key == start_key_of(word_at(bytes, kKeyWordOffset)),
            "the start key comes from key_word");
    return check.start_key;
}

void check_reader(std::string& bytes, UpdateFileForm form, uint32_t start_key) {
    UpdateReader reader;
    attach_update_reader(reader, input_of(bytes), form, start_key);
    int records = 0;
    while (read_update_record(reader) == 0) {
        ++records;
        if (form == UpdateFileForm::PlainForm) {
            check_plain_line(reader.record_line);
        } else {
            check_scrambled_line(reader.record_line);
            require(reader.running_key ==
                        start_key + static_cast<uint32_t>(records) * 2 * kScrambleStep,
                    "the running key advances two steps a pair");
        }
        check_rules_and_values(reader.record_line);
        require(records <= static_cast<int>(bytes.size()) + 1, "the reader ends");
    }
    require(read_update_record(reader) == -1, "the end of the data stays the end");
    if (form == UpdateFileForm::ScrambledForm) {
        const std::size_t body =
            bytes.size() > kScrambledHeaderSize ? bytes.size() - kScrambledHeaderSize : 0;
        require(records <= static_cast<int>(body / kScrambledPairSize),
                "at most one scrambled record a whole pair");
    }
    UpdateReader again;
    attach_update_reader(again, input_of(bytes), form, start_key);
    require(scan_update_records(again).record_count == records,
            "a scan counts the records a pass reads");
}

}  // namespace
}  // namespace vl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vl;
    using namespace vl::fuzz;
    if (size < 2) {
        return 0;
    }
    const uint8_t switches = data[0];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    check_detection(bytes);
    const uint32_t start_key = check_checksum(bytes);
    UpdateFileForm form =
        switches & kScrambledBit ? UpdateFileForm::ScrambledForm : UpdateFileForm::PlainForm;
    if (switches & kTextBodyBit) {
        check_text_body(bytes, start_key);
    }
    if (switches & kDetectedFormBit) {
        const UpdateInput input = input_of(bytes);
        form = detect_update_form(input.get());
    }
    check_reader(bytes, form, start_key);
    return 0;
}
