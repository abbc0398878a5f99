/*
 * Groups single flash bytes into whole pages, keyed by the low 8 bits of the page number.
 */
#include "sim/flash_image.h"

namespace vl::sim {
namespace {

constexpr uint8_t kErased = 0xFF;

}  // namespace

std::map<uint8_t, FlashPage> flash_pages_holding(const FlashBytes& bytes) {
    std::map<uint8_t, FlashPage> pages;
    for (const auto& [address, value] : bytes) {
        const auto page = static_cast<uint8_t>(address / kFlashPageSize);
        auto [entry, inserted] = pages.try_emplace(page);
        // Only a new page is filled; filling again would wipe bytes already placed.
        if (inserted) {
            entry->second.fill(kErased);
        }
        entry->second[address % kFlashPageSize] = value;
    }
    return pages;
}

}  // namespace vl::sim
