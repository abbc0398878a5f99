#include "vlupd/intel_hex.h"

#include <array>
#include <cstdio>
#include <optional>

#include "core/filled_text.h"
#include "resources/texts.h"
#include "update/update_file.h"

namespace vl::pack {
namespace {

enum RecordType : uint8_t {
    kData = 0x00,
    kEndOfFile = 0x01,
    kExtendedSegmentAddress = 0x02,
    kStartSegmentAddress = 0x03,
    kExtendedLinearAddress = 0x04,
    kStartLinearAddress = 0x05,
};

// Byte count, two address bytes, record type, checksum.
constexpr std::size_t kRecordFrameBytes = 5;
constexpr std::size_t kAddressWordBytes = 2;
constexpr std::size_t kStartAddressBytes = 4;
constexpr uint32_t kAddressSpace = kHighestLoadAddress + 1;

std::string at_line(int line, std::string_view what) {
    return filled_text(text(TextId::VlupdHexAtLine),
                       {{"line", std::to_string(line)}, {"what", what}});
}

std::string hex_text(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && is_blank(line.back())) {
        line.remove_suffix(1);
    }
    while (!line.empty() && is_blank(line.front())) {
        line.remove_prefix(1);
    }
    return line;
}

class HexReader {
  public:
    // One line, known not to be empty. Empty result when it is read; else the error.
    std::string take_line(std::string_view line, int number) {
        std::vector<uint8_t> record;
        if (std::string error = decode(line, record); !error.empty()) {
            return at_line(number, error);
        }
        const uint8_t type = record[3];
        const std::size_t length = record.size() - kRecordFrameBytes;
        const uint32_t offset = static_cast<uint32_t>(record[1]) << 8 | record[2];
        const uint8_t* data = record.data() + 4;
        switch (type) {
            case kData:
                return take_data(data, length, offset, number);
            case kEndOfFile:
                ended_ = true;
                return length == 0 ? "" : at_line(number, text(TextId::VlupdHexEndHoldsData));
            case kExtendedSegmentAddress:
            case kExtendedLinearAddress:
                if (length != kAddressWordBytes) {
                    return at_line(number, text(TextId::VlupdHexExtendedAddressBytes));
                }
                segmented_ = type == kExtendedSegmentAddress;
                base_ = (static_cast<uint32_t>(data[0]) << 8 | data[1]) << (segmented_ ? 4 : 16);
                return "";
            case kStartSegmentAddress:
            case kStartLinearAddress:
                // Where a program starts is fixed by the controller; the record has no effect.
                return length == kStartAddressBytes
                           ? ""
                           : at_line(number, text(TextId::VlupdHexStartAddressBytes));
            default:
                return at_line(number, filled_text(text(TextId::VlupdHexUnknownType),
                                                   {{"type", hex_text(type, 2)}}));
        }
    }

    bool ended() const { return ended_; }

    std::vector<LoadByte> bytes() const {
        std::vector<LoadByte> bytes;
        for (uint32_t address = 0; address < kAddressSpace; ++address) {
            if (line_of_[address] != 0) {
                bytes.push_back({static_cast<uint16_t>(address), image_[address]});
            }
        }
        return bytes;
    }

  private:
    static std::string decode(std::string_view line, std::vector<uint8_t>& record) {
        if (line[0] != ':') {
            return std::string(text(TextId::VlupdHexNoColon));
        }
        const std::string_view digits = line.substr(1);
        if (digits.size() % 2 != 0) {
            return std::string(text(TextId::VlupdHexOddDigits));
        }
        for (std::size_t at = 0; at < digits.size(); at += 2) {
            const std::optional<int> high = hex_digit_value(digits[at]);
            const std::optional<int> low = hex_digit_value(digits[at + 1]);
            if (!high || !low) {
                return filled_text(text(TextId::VlupdHexNotHexByte),
                                   {{"digits", digits.substr(at, 2)}});
            }
            record.push_back(static_cast<uint8_t>(*high << 4 | *low));
        }
        if (record.size() < kRecordFrameBytes || record.size() != record[0] + kRecordFrameBytes) {
            return std::string(text(TextId::VlupdHexLengthMismatch));
        }
        uint8_t sum = 0;
        for (std::size_t at = 0; at + 1 < record.size(); ++at) {
            sum = static_cast<uint8_t>(sum + record[at]);
        }
        const auto expected = static_cast<uint8_t>(0x100 - sum);
        if (record.back() != expected) {
            return filled_text(
                text(TextId::VlupdHexChecksum),
                {{"found", hex_text(record.back(), 2)}, {"expected", hex_text(expected, 2)}});
        }
        return "";
    }

    std::string take_data(const uint8_t* data, std::size_t length, uint32_t offset, int number) {
        for (std::size_t i = 0; i < length; ++i) {
            // Within a segment the offset wraps around; a linear address does not.
            const uint32_t address =
                segmented_ ? base_ + ((offset + i) & 0xFFFF) : base_ + offset + i;
            if (address > kHighestLoadAddress) {
                return at_line(number,
                               filled_text(text(TextId::VlupdHexOutsideMemory),
                                           {{"address", hex_text(address, 4)},
                                            {"highest", hex_text(kHighestLoadAddress, 4)}}));
            }
            if (line_of_[address] != 0) {
                return at_line(number, filled_text(text(TextId::VlupdHexGivenTwice),
                                                   {{"address", hex_text(address, 4)},
                                                    {"line", std::to_string(line_of_[address])}}));
            }
            line_of_[address] = number;
            image_[address] = data[i];
        }
        return "";
    }

    uint32_t base_ = 0;
    bool segmented_ = false;
    bool ended_ = false;
    std::vector<uint8_t> image_ = std::vector<uint8_t>(kAddressSpace, 0);
    // The line that gave each address its byte; 0 for none.
    std::vector<int> line_of_ = std::vector<int>(kAddressSpace, 0);
};

}  // namespace

HexResult read_intel_hex(std::string_view text) {
    if (text.empty()) {
        return {{}, std::string(vl::text(TextId::VlupdHexEmpty))};
    }
    HexReader reader;
    int number = 0;
    while (!text.empty() && !reader.ended()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        if (std::string error = reader.take_line(line, number); !error.empty()) {
            return {{}, error};
        }
    }
    if (!reader.ended()) {
        return {{}, at_line(number, vl::text(TextId::VlupdHexNoEnd))};
    }
    std::vector<LoadByte> bytes = reader.bytes();
    if (bytes.empty()) {
        return {{}, std::string(vl::text(TextId::VlupdHexNoData))};
    }
    return {bytes, ""};
}

}  // namespace vl::pack
