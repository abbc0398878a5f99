/*
 * Decodes the controller's SPI commands one byte at a time as a state machine: on_byte handles a
 * byte by the current state, on_command picks the state a command byte leads to, and next stores
 * the new state and builds the reply. The answer leaves during the following byte, so a command's
 * result appears one byte after its last operand. EEPROM, page and log work goes to the
 * SimController.
 */
#include "sim/spi_firmware.h"

#include "sim/firmware_bytes.h"
#include "sim/sim_controller.h"

namespace vl::sim {
using namespace firmware;

SpiReply SpiFirmware::next(State state, uint8_t answer, uint64_t ready_after_ns) {
    state_ = state;
    return SpiReply{answer, ready_after_ns};
}

// A lost byte also ends the command it belonged to: with the state back at Idle, the next byte
// that arrives in time is decoded as a command, not as an operand.
SpiReply SpiFirmware::on_lost(uint8_t byte, uint64_t at_ns) {
    controller_.log({at_ns, CommandLink::Spi, CommandKind::Lost, {byte}, std::nullopt});
    return next(State::Idle, byte, controller_.timing().spi_byte_ready_ns);
}

SpiReply SpiFirmware::on_byte(uint8_t byte, uint64_t at_ns) {
    const FirmwareTiming& timing = controller_.timing();
    switch (state_) {
        case State::Idle:
            return on_command(byte, at_ns);
        case State::ReadAddress: {
            // With 0xFC in cell 13, the host sends kRead, 13 and one more byte; 0xFC is shifted
            // out during that third byte, which is itself decoded from Idle.
            const uint8_t value = controller_.read_cell(byte);
            controller_.log({at_ns, CommandLink::Spi, CommandKind::Read, {byte}, value});
            return next(State::Idle, value, timing.spi_read_address_ready_ns);
        }
        case State::WriteAddress:
            address_ = byte;
            return next(State::WriteValue, byte, timing.spi_write_byte_ready_ns);
        case State::WriteValue: {
            const uint8_t read_back = controller_.write_cell(address_, byte);
            controller_.log(
                {at_ns, CommandLink::Spi, CommandKind::Write, {address_, byte}, read_back});
            return next(State::Idle, read_back, timing.spi_eeprom_write_ready_ns);
        }
        case State::SelectPage:
            controller_.select_page(byte);
            controller_.log({at_ns, CommandLink::Spi, CommandKind::Select, {byte}, std::nullopt});
            return next(State::Idle, byte, timing.spi_page_byte_ready_ns);
        case State::LoadOffset:
            offset_ = byte;
            return next(State::LoadData, byte, timing.spi_page_byte_ready_ns);
        case State::LoadData:
            controller_.load_page_byte(offset_, byte);
            controller_.log(
                {at_ns, CommandLink::Spi, CommandKind::Load, {offset_, byte}, std::nullopt});
            return next(State::Idle, byte, timing.spi_page_byte_ready_ns);
        case State::ProgramKey:
            if (byte != kProgramKey) {
                break;
            }
            return next(State::ProgramConfirm, byte, timing.spi_page_byte_ready_ns);
        case State::ProgramConfirm: {
            if (byte != kProgramConfirm) {
                break;
            }
            // Read before programming, so the log names the page that was selected when the
            // command completed.
            const uint8_t selected = controller_.selected_page();
            const uint8_t programmed = controller_.program_selected_page();
            controller_.log(
                {at_ns, CommandLink::Spi, CommandKind::Program, {selected}, programmed});
            return next(State::Idle, programmed, timing.spi_program_ready_ns);
        }
    }
    // Only the two breaks above lead here: a wrong key or a wrong confirm byte. Nothing is
    // programmed, and the wrong byte is used up, not tried again as a command; the log holds it
    // after kProgram.
    controller_.log(
        {at_ns, CommandLink::Spi, CommandKind::Aborted, {kProgram, byte}, std::nullopt});
    return next(State::Idle, byte, timing.spi_byte_ready_ns);
}

SpiReply SpiFirmware::on_command(uint8_t byte, uint64_t at_ns) {
    const FirmwareTiming& timing = controller_.timing();
    switch (byte) {
        case kProbe: {
            const uint8_t code = controller_.config().device_code;
            controller_.log({at_ns, CommandLink::Spi, CommandKind::Probe, {}, code});
            return next(State::Idle, code, timing.spi_byte_ready_ns);
        }
        case kRead:
            return next(State::ReadAddress, byte, timing.spi_read_command_ready_ns);
        case kWrite:
            return next(State::WriteAddress, byte, timing.spi_write_byte_ready_ns);
        case kSelect:
            return next(State::SelectPage, byte, timing.spi_page_byte_ready_ns);
        case kLoad:
            return next(State::LoadOffset, byte, timing.spi_page_byte_ready_ns);
        case kProgram:
            return next(State::ProgramKey, byte, timing.spi_page_byte_ready_ns);
        default:
            // The answer slots of the commands (0x00, 0x33) and anything unknown.
            return next(State::Idle, byte, timing.spi_byte_ready_ns);
    }
}

}  // namespace vl::sim
