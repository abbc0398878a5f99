#pragma once
// The Intel HEX reader of the packer: data, end-of-file, extended segment address and extended
// linear address records (start address records are read and have no effect), every checksum
// verified. Data outside the controller's program memory, or given twice for one address, is
// refused with the number of the line that gives it. Blank lines and the blanks around a
// record are skipped; nothing after the end-of-file record is read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "update/update_file.h"
#include "vlupd/update_writer.h"

namespace vl::pack {

// The highest address an update can load: the last byte of the last page of the chip's flash.
inline constexpr uint32_t kHighestLoadAddress = kFlashPages * kUpdatePageSize - 1;

struct HexResult {
    // The bytes in address order; empty when the file is refused.
    std::vector<LoadByte> bytes;
    // Empty when the file is read; else why it is refused, "line N: ..." where a line is to blame.
    std::string error;
};

[[nodiscard]] HexResult read_intel_hex(std::string_view text);

}  // namespace vl::pack
