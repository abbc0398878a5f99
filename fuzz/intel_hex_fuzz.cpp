// Fuzz target: the packer's Intel HEX reader with any text, and what the packer makes of what it
// reads: an update file in each form, read back with the program's own reader.
//
// Input: the HEX text.
//
// Promises checked: a file is either refused with a reason and no bytes, or read to at least
// one byte, in strictly rising addresses within program memory; the bytes written out as HEX
// again read back as the same bytes; both update forms made from them deliver exactly those
// bytes, every record keeping the rules, and the scrambled one passes its checksum.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "update/update_file.h"
#include "vlupd/intel_hex.h"
#include "vlupd/update_writer.h"

namespace vl::fuzz {
namespace {

using pack::LoadByte;

std::string hex_record(int type, int offset, const std::vector<uint8_t>& data) {
    std::vector<int> bytes = {static_cast<int>(data.size()), offset >> 8 & 0xFF, offset & 0xFF,
                              type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    std::string line = ":";
    char pair[4];
    int sum = 0;
    for (const int b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
        sum += b;
    }
    std::snprintf(pair, sizeof pair, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + pair + "\n";
}

// One data record a byte, and the end.
std::string hex_of(const std::vector<LoadByte>& bytes) {
    std::string text;
    for (const LoadByte& b : bytes) {
        text += hex_record(0, b.address, {b.value});
    }
    return text + hex_record(1, 0, {});
}

std::vector<LoadByte> read_back(std::string file, UpdateFileForm form) {
    UpdateInput detect(fmemopen(file.data(), file.size(), "rb"));
    require(detect_update_form(detect.get()) == form, "a packed file is told by its form");
    uint32_t start_key = 0;
    if (form == UpdateFileForm::ScrambledForm) {
        UpdateInput input(fmemopen(file.data(), file.size(), "rb"));
        const ScrambledCheck check = verify_scrambled_input(input.get());
        require(check.verdict == ScrambledVerdict::Matches, "a packed file passes its checksum");
        start_key = check.start_key;
    }
    UpdateReader reader;
    attach_update_reader(reader, UpdateInput(fmemopen(file.data(), file.size(), "rb")), form,
                         start_key);
    std::vector<LoadByte> bytes;
    while (read_update_record(reader) == 0) {
        require(check_update_record(reader.record_line) == RecordFault::None,
                "every packed record keeps the rules", reader.record_line);
        const RecordValues values = read_record_values(reader.record_line);
        bytes.push_back({values.address, values.data_byte});
    }
    return bytes;
}

}  // namespace
}  // namespace vl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vl;
    using namespace vl::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pack::HexResult result = pack::read_intel_hex(text);
    require(result.error.empty() != result.bytes.empty(),
            "a HEX file is either refused with a reason or read to its bytes", result.error);
    if (!result.error.empty()) {
        return 0;
    }
    for (std::size_t i = 0; i < result.bytes.size(); ++i) {
        require(result.bytes[i].address <= pack::kHighestLoadAddress,
                "every byte lies in program memory");
        require(i == 0 || result.bytes[i - 1].address < result.bytes[i].address,
                "the bytes rise strictly in address");
    }
    const pack::HexResult again = pack::read_intel_hex(hex_of(result.bytes));
    require(again.error.empty() && again.bytes == result.bytes,
            "the bytes written out as HEX read back as themselves", again.error);
    require(
        read_back(pack::plain_update_text(result.bytes), UpdateFileForm::PlainForm) == result.bytes,
        "a plain update file delivers exactly the HEX bytes");
    require(read_back(pack::scrambled_update_bytes(result.bytes), UpdateFileForm::ScrambledForm) ==
                result.bytes,
            "a scrambled update file delivers exactly the HEX bytes");
    return 0;
}
