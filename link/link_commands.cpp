#include "link/link_commands.h"

#include <initializer_list>
#include <string>

#include "core/message_box.h"
#include "line/serial_port.h"
#include "line/spi_transfer.h"
#include "line/timing.h"

namespace vl {
namespace {

// The UART replies of the commands, each the command's bytes echoed, then the result where the
// command has one: the length of each, and the index of its result.
// Read: "U", the address, the cell's byte.
constexpr std::size_t kReadReplyLength = 3;
constexpr std::size_t kReadReplyResult = 2;
// Write: "V", the address, the value, the byte read back.
constexpr std::size_t kWriteReplyLength = 4;
constexpr std::size_t kWriteReplyResult = 3;
// Select: "W", the page; load: "Y", the offset, the byte. Neither is looked at.
constexpr std::size_t kSelectReplyLength = 2;
constexpr std::size_t kLoadReplyLength = 3;
// Program: "X", "U", "3", the page the controller programmed.
constexpr std::size_t kProgramReplyLength = 4;
constexpr std::size_t kProgramReplyResult = 3;
// What a reply byte that did not arrive reads as: the blank the buffer is filled with.
constexpr uint8_t kMissingReplyByte = ' ';
// What an SPI read gives once the adapter is gone: no bit can come in.
constexpr uint8_t kMissingSpiByte = 0x00;

// Pauses of the SPI forms: the firmware's only pacing.
constexpr uint32_t kSpiByteGapMs = 5;
constexpr uint32_t kSpiWriteSettleMs = 20;
constexpr uint32_t kSpiProgramMs = 40;
constexpr int kSpiPageGapUnits = 4;

bool uart(const ProgramState& state) {
    return state.link_mode == LinkMode::UartLink;
}

void send_bytes(ProgramState& state, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) {
        send_link_byte(state, byte);
    }
}

// Sends the bytes of a UART command back to back, then reads its reply. A reply that does not
// come whole marks the line as lost.
void uart_command(ProgramState& state, std::initializer_list<uint8_t> bytes,
                  std::size_t reply_length) {
    send_bytes(state, bytes);
    if (receive_reply(state, reply_length) < reply_length) {
        state.port.line_lost = true;
    }
}

// The reply byte that carries a command's result, also left in received_value.
uint8_t uart_result(ProgramState& state, std::size_t index) {
    state.received_value = state.port.receive_buffer[index];
    return state.port.receive_buffer[index];
}

uint8_t low_byte(uint32_t value) {
    return static_cast<uint8_t>(value & 0xFFU);
}

uint8_t read_cell_over_link(ProgramState& state, uint8_t address) {
    if (uart(state)) {
        // Once a reply is missing every further one would only wait out its time-out.
        if (state.reply_missing) {
            state.received_value = kMissingReplyByte;
            return kMissingReplyByte;
        }
        send_bytes(state, {kCommandRead, address});
        if (receive_reply(state, kReadReplyLength) <= kReadReplyResult) {
            state.reply_missing = true;
        }
        return uart_result(state, kReadReplyResult);
    }
    if (state.reply_missing) {
        state.received_value = kMissingSpiByte;
        return kMissingSpiByte;
    }
    state.port.line_lost = false;
    spi_transfer_byte(state, kCommandRead);
    // Two gaps after the command byte, 10 ms, where the other commands have one: kept as the
    // controller's firmware has always been paced.
    wait_ms(state, kSpiByteGapMs);
    wait_ms(state, kSpiByteGapMs);
    spi_transfer_byte(state, address);
    wait_ms(state, kSpiByteGapMs);
    const uint8_t value = spi_transfer_byte(state, 0x00);
    if (state.port.line_lost) {
        state.reply_missing = true;  // the adapter vanished: the bits are no cell's
    }
    return value;
}

}  // namespace

uint8_t read_param_byte(ProgramState& state, uint8_t address) {
    const uint8_t value = read_cell_over_link(state, address);
    // A reply that went missing is no value of the cell.
    if (!state.reply_missing) {
        state.outcome.cells_read.push_back({address, value});
    }
    return value;
}

int write_param_byte(ProgramState& state, uint8_t address, int value) {
    const uint8_t sent = low_byte(static_cast<uint32_t>(value));
    uint8_t read_back = 0;
    if (uart(state)) {
        flush_receive(state);
        uart_command(state, {kCommandWrite, address, sent}, kWriteReplyLength);
        read_back = uart_result(state, kWriteReplyResult);
    } else {
        wait_ms(state, kSpiByteGapMs);
        spi_transfer_byte(state, kCommandWrite);
        wait_ms(state, kSpiByteGapMs);
        spi_transfer_byte(state, address);
        wait_ms(state, kSpiByteGapMs);
        spi_transfer_byte(state, sent);
        wait_ms(state, kSpiByteGapMs);
        wait_ms(state, kSpiWriteSettleMs);
        read_back = spi_transfer_byte(state, 0x00);
    }
    return read_back == value ? 0 : 1;
}

int write_param_byte_checked(ProgramState& state, uint8_t address, int value) {
    if (write_param_byte(state, address, value) != 0) {
        show_failure_box(state, Failure::WriteMismatch, nullptr, kWriteError, kCaptionWriteError);
        return 1;
    }
    return 0;
}

void select_page(ProgramState& state, uint32_t page) {
    if (uart(state)) {
        uart_command(state, {kCommandSelect, low_byte(page)}, kSelectReplyLength);
        return;
    }
    spi_transfer_byte(state, kCommandSelect);
    delay_units(state, kSpiPageGapUnits);
    spi_transfer_byte(state, low_byte(page));
    delay_units(state, kSpiPageGapUnits);
}

void load_page_byte(ProgramState& state, uint8_t offset, uint8_t data) {
    if (uart(state)) {
        uart_command(state, {kCommandLoad, offset, data}, kLoadReplyLength);
        return;
    }
    spi_transfer_byte(state, kCommandLoad);
    delay_units(state, kSpiPageGapUnits);
    spi_transfer_byte(state, offset);
    delay_units(state, kSpiPageGapUnits);
    spi_transfer_byte(state, data);
    delay_units(state, kSpiPageGapUnits);
}

int program_page(ProgramState& state, uint32_t page) {
    uint8_t programmed = 0;
    if (uart(state)) {
        uart_command(state, {kCommandProgram, kCommandRead, kProgramConfirm}, kProgramReplyLength);
        programmed = uart_result(state, kProgramReplyResult);
    } else {
        delay_units(state, kSpiPageGapUnits);
        spi_transfer_byte(state, kCommandProgram);
        delay_units(state, kSpiPageGapUnits);
        spi_transfer_byte(state, kCommandRead);
        delay_units(state, kSpiPageGapUnits);
        spi_transfer_byte(state, kProgramConfirm);
        wait_ms(state, kSpiProgramMs);
        programmed = spi_transfer_byte(state, kProgramConfirm);
        delay_units(state, kSpiPageGapUnits);
    }
    return programmed == page ? 0 : 1;
}

}  // namespace vl
