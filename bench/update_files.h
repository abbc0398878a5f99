#pragma once
// What the benchmarks that program an update share: a directory of their own for the settings
// file and the update file, a firmware image whose bytes differ from page to page, and that image
// as an update file in the plain form.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "sim/flash_image.h"
#include "vlupd/update_writer.h"

namespace vl::bench {

class BenchDirectory {
  public:
    explicit BenchDirectory(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;
    // Writes a file of the directory; its path.
    std::string put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return (path_ / name).string();
    }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Bytes from address 0 on, a pattern that changes within and between pages.
inline sim::FlashBytes patterned_firmware(uint32_t byte_count) {
    sim::FlashBytes bytes;
    for (uint32_t address = 0; address < byte_count; ++address) {
        bytes[address] = static_cast<uint8_t>(address * 7 + (address >> 8));
    }
    return bytes;
}

inline std::string plain_update_file(const sim::FlashBytes& bytes) {
    std::vector<pack::LoadByte> loads;
    for (const auto& [address, value] : bytes) {
        loads.push_back({static_cast<uint16_t>(address), value});
    }
    return pack::plain_update_text(loads);
}

}  // namespace vl::bench
