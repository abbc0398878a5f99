#pragma once
// The loader's flash as a test expects to find it after an update: which pages a set of bytes
// lands in and what each of those pages then holds.

#include <cstdint>
#include <map>

#include "sim/sim_controller.h"

namespace vl::sim {

// Program-memory bytes by address.
using FlashBytes = std::map<uint32_t, uint8_t>;

// The pages the loader holds once each byte has been loaded at its offset and its page
// programmed: every byte at its place, the rest of those pages erased (0xFF), no other page.
// Page numbers are those the loader keeps (the low 8 bits of address / 64).
std::map<uint8_t, FlashPage> flash_pages_holding(const FlashBytes& bytes);

}  // namespace vl::sim
