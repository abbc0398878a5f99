#include "vlupd/update_writer.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "update/scrambling.h"
#include "update/update_file.h"

namespace vl::pack {
namespace {

constexpr std::size_t kTextWordPositions[2][4] = {{0, 1, 2, 3}, {5, 6, 7, 8}};
// Header words 0-18 are not interpreted; they carry a label for anyone who looks at the file.
// Its byte 4 must not be ":", or the file would be taken for the plain form.
constexpr std::string_view kHeaderLabel = "Varlo-Tork4 update";
// FNV-1a, to seed the key from the content.
constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

uint32_t text_word(std::string_view line, int which) {
    uint32_t word = 0;
    for (int byte = 0; byte < 4; ++byte) {
        const std::size_t at = kTextWordPositions[which][byte];
        const auto c = at < line.size() ? static_cast<unsigned char>(line[at]) : 0;
        word |= static_cast<uint32_t>(c) << (8 * byte);
    }
    return word;
}

void put_word(std::string& bytes, std::size_t offset, uint32_t word) {
    for (int byte = 0; byte < 4; ++byte) {
        bytes[offset + byte] = static_cast<char>((word >> (8 * byte)) & 0xFF);
    }
}

void append_word(std::string& bytes, uint32_t word) {
    bytes.append(4, '\0');
    put_word(bytes, bytes.size() - 4, word);
}

// The body words for one key_word; nothing when one of them would be all ones.
std::optional<std::vector<uint32_t>> body_words(std::span<const std::string> lines,
                                                uint32_t key_word) {
    std::vector<uint32_t> words;
    words.reserve(2 * lines.size());
    uint32_t key = start_key_of(key_word);
    for (const std::string& line : lines) {
        const uint32_t word_a = text_word(line, 0) ^ key;
        const uint32_t word_b = text_word(line, 1) ^ (key + kScrambleStep);
        key += 2 * kScrambleStep;
        if (word_a == kEndOfFileWord || word_b == kEndOfFileWord) {
            return std::nullopt;
        }
        words.push_back(word_a);
        words.push_back(word_b);
    }
    return words;
}

uint32_t checksum_of(std::string& file) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, Closer> input(fmemopen(file.data(), file.size(), "rb"));
    const std::optional<ScrambledSums> sums =
        input ? sum_scrambled_input(input.get()) : std::nullopt;
    return sums ? sums->checksum : 0;
}

}  // namespace

std::string record_line_of(LoadByte byte) {
    char line[16];
    std::snprintf(line, sizeof line, "%04X:00%02X", byte.address, byte.value);
    return line;
}

std::string plain_update_text(std::span<const LoadByte> bytes) {
    std::string text;
    for (const LoadByte& byte : bytes) {
        text += record_line_of(byte);
        text += '\n';
    }
    return text;
}

std::string scrambled_update_bytes(std::span<const std::string> record_lines, uint32_t key_seed) {
    uint32_t key_word = key_seed;
    std::optional<std::vector<uint32_t>> words;
    // Each try fails with a chance of about 2 in 2^32 per record, so this ends at once.
    while (key_word == kEndOfFileWord || !(words = body_words(record_lines, key_word))) {
        ++key_word;
    }
    std::string file(kScrambledHeaderSize, '\0');
    file.replace(0, kHeaderLabel.size(), kHeaderLabel);
    put_word(file, kKeyWordOffset, key_word);
    for (const uint32_t word : *words) {
        append_word(file, word);
    }
    const uint32_t checksum = checksum_of(file);
    put_word(file, kCheckWordOffset, checksum ^ start_key_of(key_word));
    return file;
}

std::string scrambled_update_bytes(std::span<const LoadByte> bytes) {
    std::vector<std::string> lines;
    lines.reserve(bytes.size());
    uint32_t seed = kFnvOffset;
    for (const LoadByte& byte : bytes) {
        lines.push_back(record_line_of(byte));
        for (const char c : lines.back()) {
            seed = (seed ^ static_cast<unsigned char>(c)) * kFnvPrime;
        }
    }
    return scrambled_update_bytes(lines, seed);
}

std::string update_file_name_for(int first_version, int second_version) {
    char name[32];
    std::snprintf(name, sizeof name, "V%04X-%04X.upd", static_cast<unsigned>(first_version),
                  static_cast<unsigned>(second_version));
    return name;
}

std::optional<int> parse_version(std::string_view text) {
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        const std::optional<int> digit = hex_digit_value(c);
        if (!digit) {
            return std::nullopt;
        }
        value = value * 16 + *digit;
    }
    return value;
}

}  // namespace vl::pack
