// Fuzz target: the Read command (and a Write after it) while the line garbles what the
// controller sends: stray bytes, lost reply tails and flipped bits in every reply, as the input
// dictates, on either wiring, with the controller's own UART faults as well.
//
// Input: byte 0 holds switches (bit 0: the controller speaks UART; bits 1-2: handshake mode;
// bit 3: a Write follows a successful Read; bit 4: the UART reply byte at byte 1 modulo 8 never
// comes; bit 5: a second Read follows). Byte 1 also holds faults of the adapter and the port
// (bit 3: no adapter; bit 4: DSR stuck, at the level of bit 5; bit 6: the port cannot be
// opened). From byte 2 on: the noise stream of GarblingSerialDevice.
//
// What has to hold is what every Read promises whatever it hears (read_rig.h): it ends in
// bounded virtual time, tells success from failure, and changes no cell.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/read_rig.h"
#include "sim/controller_config.h"
#include "sim/controller_presets.h"

namespace vl::fuzz {
namespace {

constexpr uint8_t kUartWiringBit = 0x01;
constexpr uint8_t kHandshakeShift = 1;
constexpr uint8_t kHandshakeMask = 0x03;
constexpr uint8_t kWriteBit = 0x08;
constexpr uint8_t kDroppedByteBit = 0x10;
constexpr uint8_t kSecondReadBit = 0x20;
constexpr uint8_t kDroppedByteMask = 0x07;
constexpr uint8_t kNoAdapterBit = 0x08;
constexpr uint8_t kDsrStuckBit = 0x10;
constexpr uint8_t kDsrStuckHighBit = 0x20;
constexpr uint8_t kPortClosedBit = 0x40;
constexpr std::size_t kHeaderSize = 2;

sim::SimOptions options_of(const uint8_t* data) {
    const uint8_t switches = data[0];
    sim::SimOptions options;
    options.controller = sim::presets::full_featured();
    options.wiring =
        (switches & kUartWiringBit) != 0 ? sim::Wiring::UartLink : sim::Wiring::SpiAdapter;
    const uint8_t handshake = (switches >> kHandshakeShift) & kHandshakeMask;
    options.controller.handshake = handshake == 1   ? sim::HandshakeMode::AnswersSecondOnly
                                   : handshake == 2 ? sim::HandshakeMode::NeverAnswers
                                                    : sim::HandshakeMode::AnswersFirst;
    if ((switches & kDroppedByteBit) != 0) {
        options.controller.faults.uart_dropped_reply_byte = data[1] & kDroppedByteMask;
    }
    const uint8_t faults = data[1];
    options.adapter_present = (faults & kNoAdapterBit) == 0;
    if ((faults & kDsrStuckBit) != 0) {
        options.dsr_stuck = (faults & kDsrStuckHighBit) != 0;
    }
    options.port_openable = (faults & kPortClosedBit) == 0;
    return options;
}

}  // namespace
}  // namespace vl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vl::fuzz;
    if (size < kHeaderSize) {
        return 0;
    }
    const uint8_t switches = data[0];
    ReadRig rig(options_of(data), std::vector<uint8_t>(data + kHeaderSize, data + size));
    ReadOutcome outcome = rig.read();
    if ((switches & kSecondReadBit) != 0) {
        outcome = rig.read();
    }
    if ((switches & kWriteBit) != 0 && outcome.succeeded) {
        rig.write();
    }
    return 0;
}
