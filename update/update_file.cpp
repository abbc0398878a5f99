#include "update/update_file.h"

#include <array>

#include "update/scrambling.h"

namespace vl {
namespace {

constexpr std::size_t kFormByteOffset = 4;
constexpr char kSeparator = ':';
constexpr std::size_t kSeparatorPosition = 4;
constexpr std::size_t kSignificantCharacters = 9;
constexpr unsigned char kLowestRecordCharacter = '0';   // 48
constexpr unsigned char kHighestRecordCharacter = 'F';  // 70
constexpr std::size_t kAddressPosition = 0;
constexpr std::size_t kAddressDigits = 4;
constexpr std::size_t kDataPosition = 7;
constexpr std::size_t kDataDigits = 2;
constexpr std::array<std::size_t, 6> kValuePositions = {0, 1, 2, 3, 7, 8};
constexpr std::size_t kVersionDigits = 4;
constexpr std::size_t kFirstVersionPosition = 1;
constexpr std::size_t kSecondVersionPosition = 6;
// A byte 0x1A (Ctrl-Z) ends a file read as text, as it always has for these files.
constexpr int kTextEndByte = 0x1A;
constexpr int kStopByte = 0xFF;

// The number of the hexadecimal digits at from (at most max_digits); nothing when none is there.
std::optional<int> read_hex_field(std::string_view text, std::size_t from, std::size_t max_digits) {
    std::optional<int> value;
    for (std::size_t at = from; at < text.size() && at < from + max_digits; ++at) {
        const std::optional<int> digit = hex_digit_value(text[at]);
        if (!digit) {
            break;
        }
        value = value.value_or(0) * 16 + *digit;
    }
    return value;
}

// One stored word, least significant byte first; nothing when it is not whole.
std::optional<uint32_t> read_word(std::FILE* input) {
    std::array<unsigned char, kScrambledWordSize> bytes{};
    if (std::fread(bytes.data(), 1, bytes.size(), input) != bytes.size()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A word read the way the file has always been read: all ones counts as the end of the file.
std::optional<uint32_t> read_word_or_end(std::FILE* input) {
    const std::optional<uint32_t> word = read_word(input);
    if (word == kEndOfFileWord) {
        return std::nullopt;
    }
    return word;
}

void skip_bytes(std::FILE* input, std::size_t count) {
    // Read rather than seek, so that a file shorter than the header simply ends.
    std::array<unsigned char, 64> sink{};
    while (count > 0) {
        const std::size_t want = count < sink.size() ? count : sink.size();
        const std::size_t got = std::fread(sink.data(), 1, want, input);
        if (got != want) {
            return;
        }
        count -= got;
    }
}

// The next character of a plain file read as text: CR LF reads as LF, 0x1A ends the file.
int next_text_character(UpdateReader& reader) {
    if (reader.text_ended) {
        return EOF;
    }
    std::FILE* input = reader.input.get();
    const int c = std::fgetc(input);
    if (c == kTextEndByte) {
        reader.text_ended = true;
        return EOF;
    }
    if (c == '\r') {
        const int next = std::fgetc(input);
        if (next == '\n') {
            return '\n';
        }
        if (next != EOF) {
            std::ungetc(next, input);
        }
    }
    return c;
}

bool ends_plain_line(int c) {
    return c == '\n' || c == '\r' || c == EOF || c == kStopByte;
}

int read_plain_record(UpdateReader& reader) {
    int c = next_text_character(reader);
    if (c == EOF || c == kStopByte || c == '\0') {
        return -1;
    }
    while (!ends_plain_line(c)) {
        // A longer line is cut: its further characters are read and dropped.
        if (reader.record_line.size() < kRecordLineCapacity) {
            reader.record_line.push_back(static_cast<char>(c));
        }
        c = next_text_character(reader);
    }
    return 0;
}

void append_word_text(std::string& text, uint32_t word) {
    for (int byte = 0; byte < 4; ++byte) {
        text.push_back(static_cast<char>((word >> (8 * byte)) & 0xFF));
    }
}

int read_scrambled_record(UpdateReader& reader) {
    std::FILE* input = reader.input.get();
    const std::optional<uint32_t> word_a = read_word(input);
    const std::optional<uint32_t> word_b = read_word_or_end(input);
    if (!word_a || !word_b) {
        return -1;
    }
    const uint32_t text_1 = *word_a ^ reader.running_key;
    const uint32_t text_2 = *word_b ^ (reader.running_key + kScrambleStep);
    reader.running_key += 2 * kScrambleStep;

    std::string line;
    append_word_text(line, text_1);
    line.push_back(kSeparator);
    append_word_text(line, text_2);
    line.push_back('\n');
    // The line is read back up to and including its first line feed.
    reader.record_line = line.substr(0, line.find('\n') + 1);
    return 0;
}

}  // namespace

std::optional<int> hex_digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

UpdateInput open_update_input(const std::string& path, FileError& error) {
    return open_regular_file(path, FileAccess::ReadOnly, Links::Follow, FileCreation::ExistingOnly,
                             error);
}

UpdateInput open_update_input(const std::string& path) {
    FileError error;
    return open_update_input(path, error);
}

bool update_input_too_large(std::FILE* input) {
    // Seeking one byte past the limit and reading there needs no file size, which a long cannot
    // hold on every system.
    const bool too_large =
        std::fseek(input, kLargestUpdateFile, SEEK_SET) == 0 && std::fgetc(input) != EOF;
    std::rewind(input);
    return too_large;
}

std::optional<UpdateFileForm> detect_update_form(const std::string& path) {
    const UpdateInput input = open_update_input(path);
    if (!input) {
        return std::nullopt;
    }
    return detect_update_form(input.get());
}

UpdateFileForm detect_update_form(std::FILE* input) {
    std::array<unsigned char, 2 * kScrambledWordSize> first_words{};
    const bool whole =
        std::fread(first_words.data(), 1, first_words.size(), input) == first_words.size();
    return whole && first_words[kFormByteOffset] == kSeparator ? UpdateFileForm::PlainForm
                                                               : UpdateFileForm::ScrambledForm;
}

std::optional<ScrambledSums> sum_scrambled_input(std::FILE* input) {
    ScrambledSums sums;
    for (std::size_t word = 0; word < kChecksumHeaderWords; ++word) {
        const std::optional<uint32_t> value = read_word(input);
        if (!value) {
            return std::nullopt;
        }
        sums.checksum += nibble_sum(*value);
    }
    const std::optional<uint32_t> word_19 = read_word(input);
    const std::optional<uint32_t> check_word = read_word(input);
    const std::optional<uint32_t> word_21 = read_word(input);
    const std::optional<uint32_t> key_word = read_word(input);
    if (!word_19 || !check_word || !word_21 || !key_word) {
        return std::nullopt;
    }
    sums.check_word = *check_word;
    sums.start_key = start_key_of(*key_word);
    // From key_word on every word counts, up to the last whole one or the first all-ones word.
    std::optional<uint32_t> value = key_word;
    while (value && *value != kEndOfFileWord) {
        sums.checksum += nibble_sum(*value);
        value = read_word(input);
    }
    return sums;
}

ScrambledCheck verify_scrambled_input(std::FILE* input) {
    const std::optional<ScrambledSums> sums = sum_scrambled_input(input);
    if (!sums) {
        return {ScrambledVerdict::Mismatch, 0};
    }
    const uint32_t expected = sums->check_word ^ sums->start_key;
    return {sums->checksum == expected ? ScrambledVerdict::Matches : ScrambledVerdict::Mismatch,
            sums->start_key};
}

ScrambledCheck verify_scrambled_file(const std::string& path) {
    const UpdateInput input = open_update_input(path);
    if (!input) {
        return {ScrambledVerdict::CannotOpen, 0};
    }
    return verify_scrambled_input(input.get());
}

void attach_update_reader(UpdateReader& reader, UpdateInput input, UpdateFileForm form,
                          uint32_t start_key) {
    reader.form = form;
    reader.input = std::move(input);
    reader.running_key = start_key;
    reader.record_line.clear();
    reader.text_ended = false;
    reader.data_ended = false;
    if (form == UpdateFileForm::ScrambledForm && reader.input) {
        skip_bytes(reader.input.get(), kScrambledHeaderSize);
    }
}

int open_update_reader(UpdateReader& reader, const std::string& path, UpdateFileForm form,
                       uint32_t start_key) {
    UpdateInput input = open_update_input(path);
    if (!input) {
        return 1;
    }
    attach_update_reader(reader, std::move(input), form, start_key);
    return 0;
}

int read_update_record(UpdateReader& reader) {
    reader.record_line.clear();
    if (!reader.input || reader.data_ended) {
        return -1;
    }
    const int result = reader.form == UpdateFileForm::PlainForm ? read_plain_record(reader)
                                                                : read_scrambled_record(reader);
    reader.data_ended = result != 0;
    return result;
}

RecordFault check_update_record(std::string_view record_line) {
    if (record_line.size() <= kSeparatorPosition || record_line[kSeparatorPosition] != kSeparator) {
        return RecordFault::NoSeparator;
    }
    if (record_line.size() < kSignificantCharacters) {
        return RecordFault::InvalidCharacter;
    }
    for (std::size_t at = 0; at < kSignificantCharacters; ++at) {
        const auto c = static_cast<unsigned char>(record_line[at]);
        if (c < kLowestRecordCharacter || c > kHighestRecordCharacter) {
            return RecordFault::InvalidCharacter;
        }
    }
    for (const std::size_t at : kValuePositions) {
        if (!hex_digit_value(record_line[at])) {
            return RecordFault::NotHexDigit;
        }
    }
    if (read_record_values(record_line).address / kUpdatePageSize > kHighestUpdatePage) {
        return RecordFault::PageOutOfRange;
    }
    return RecordFault::None;
}

RecordValues read_record_values(std::string_view record_line) {
    RecordValues values;
    values.address = static_cast<uint16_t>(
        read_hex_field(record_line, kAddressPosition, kAddressDigits).value_or(0));
    values.data_byte =
        static_cast<uint8_t>(read_hex_field(record_line, kDataPosition, kDataDigits).value_or(0));
    return values;
}

RecordScan scan_update_records(UpdateReader& reader,
                               const std::function<void(const RecordValues&)>& on_accepted) {
    RecordScan scan;
    while (read_update_record(reader) == 0) {
        ++scan.record_count;
        const RecordFault fault = check_update_record(reader.record_line);
        if (fault == RecordFault::None) {
            if (on_accepted) {
                on_accepted(read_record_values(reader.record_line));
            }
        } else if (scan.first_fault_number == 0) {
            scan.first_fault_number = scan.record_count;
            scan.first_fault = fault;
        }
    }
    return scan;
}

UpdateFileVersions read_update_file_versions(std::string_view file_name) {
    return {read_hex_field(file_name, kFirstVersionPosition, kVersionDigits),
            read_hex_field(file_name, kSecondVersionPosition, kVersionDigits)};
}

bool update_file_fits(std::string_view file_name, int version_word) {
    const UpdateFileVersions versions = read_update_file_versions(file_name);
    return versions.first == version_word || versions.second == version_word;
}

}  // namespace vl
