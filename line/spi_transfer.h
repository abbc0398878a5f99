#pragma once
// Full-duplex bit-banged transfer on the adapter's lines: data out on DTR, clock on RTS, data
// in on CTS. Clock idles low; data is set while the clock is low and sampled while it is high;
// most significant bit first.

#include <cstdint>

#include "core/program_state.h"

namespace vl {

void spi_transfer_bit(ProgramState& state, int bit);
// Sends bits 7..0 of value; returns the received byte (also in received_value). Sets
// state.port.line_lost when the adapter did not answer (DSR off at every sample).
uint8_t spi_transfer_byte(ProgramState& state, uint32_t value);
// Sends bits 15..0 of value; returns the received word (the low 16 bits of received_value).
uint16_t spi_transfer_word(ProgramState& state, uint32_t value);

}  // namespace vl
