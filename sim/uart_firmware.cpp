/*
 * Decodes the controller's UART traffic. on_byte is the entry: it sends a byte to on_handshake or
 * to on_command_byte, which collects a command in command_ until its length is reached;
 * finish_command then has execute run it, logs it and sends the reply. previous_ and last_byte_ns_
 * carry what the next byte is judged by, so bytes must come in time order.
 */
#include "sim/uart_firmware.h"

#include "sim/firmware_bytes.h"
#include "sim/sim_controller.h"

namespace vl::sim {
namespace {

using namespace firmware;

constexpr uint8_t kWake = 0xD0;
constexpr uint8_t kWakeReply = 0xD1;
constexpr uint8_t kConnect = 0xD2;
constexpr uint8_t kAck = 0xD3;

// Bytes a command takes, its command byte included; 0 for a byte that starts no command.
std::size_t command_length(uint8_t command) {
    switch (command) {
        case kRead:
        case kSelect:
            return 2;
        case kWrite:
        case kLoad:
        case kProgram:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

void UartFirmware::reset() {
    command_.clear();
    previous_.reset();
}

void UartFirmware::on_byte(uint8_t byte, bool intact, uint64_t at_ns) {
    if (controller_.config().handshake == HandshakeMode::NeverAnswers) {
        return;
    }
    // Must run before last_byte_ns_ is updated. A gap of exactly the limit still continues the
    // command; a longer one drops it, and the present byte is then looked at afresh.
    if (!command_.empty() && at_ns - last_byte_ns_ > controller_.timing().uart_command_gap_ns) {
        drop_unfinished(at_ns);
    }
    last_byte_ns_ = at_ns;
    if (!intact) {
        controller_.log({at_ns, CommandLink::Uart, CommandKind::Garbage, {}, std::nullopt});
        command_.clear();
        // Without this, a connect byte before the garbled one would pair with one after it.
        previous_.reset();
        return;
    }
    // Inside a command these values are plain operands: kWrite, 0xD0, 0xD2 is a complete write,
    // not a wake and a connect.
    if (command_.empty() && (byte == kWake || byte == kConnect)) {
        on_handshake(byte, at_ns);
    } else {
        on_command_byte(byte, at_ns);
    }
    previous_ = byte;
}

void UartFirmware::on_handshake(uint8_t byte, uint64_t at_ns) {
    const FirmwareTiming& timing = controller_.timing();
    const bool first = controller_.config().handshake == HandshakeMode::AnswersFirst;
    if (byte == kWake) {
        controller_.log({at_ns, CommandLink::Uart, CommandKind::Wake, {}, std::nullopt});
        if (first) {
            controller_.send_uart({kWakeReply}, at_ns + timing.uart_turnaround_ns);
        }
        return;
    }
    // previous_ still holds the byte before this one, since on_byte updates it last. Unless the
    // mode is AnswersFirst, a first 0xD2 is only logged, and a second directly after it is
    // answered with 0xD2 0xD3.
    const bool repeated = previous_ == kConnect;
    if (first || repeated) {
        controller_.log({at_ns, CommandLink::Uart, CommandKind::Connect, {}, kAck});
        controller_.send_uart({kConnect, kAck},
                              at_ns + (first ? timing.uart_turnaround_ns : timing.uart_wake_ns));
        return;
    }
    controller_.log({at_ns, CommandLink::Uart, CommandKind::Connect, {}, std::nullopt});
}

void UartFirmware::on_command_byte(uint8_t byte, uint64_t at_ns) {
    if (command_.empty() && command_length(byte) == 0) {
        return;  // not a command: the firmware waits for one
    }
    command_.push_back(byte);
    // The front byte was checked to start a command, so the length is 2 or 3 here, never 0.
    if (command_.size() == command_length(command_.front())) {
        finish_command(at_ns);
    }
}

UartFirmware::Outcome UartFirmware::execute(const std::vector<uint8_t>& bytes) {
    const FirmwareTiming& timing = controller_.timing();
    switch (bytes[0]) {
        case kRead:
            return {CommandKind::Read, {bytes[1]}, controller_.read_cell(bytes[1]), 0};
        case kWrite:
            return {CommandKind::Write,
                    {bytes[1], bytes[2]},
                    controller_.write_cell(bytes[1], bytes[2]),
                    timing.uart_eeprom_write_ns};
        case kSelect:
            controller_.select_page(bytes[1]);
            return {CommandKind::Select, {bytes[1]}, std::nullopt, 0};
        case kLoad:
            controller_.load_page_byte(bytes[1], bytes[2]);
            return {CommandKind::Load, {bytes[1], bytes[2]}, std::nullopt, 0};
        default:
            break;
    }
    // Only kProgram comes this far, as command_length admits no other command without a case
    // above.
    if (bytes[1] != kProgramKey || bytes[2] != kProgramConfirm) {
        return {CommandKind::Aborted, bytes, std::nullopt, 0};
    }
    const uint8_t selected = controller_.selected_page();
    return {CommandKind::Program,
            {selected},
            controller_.program_selected_page(),
            timing.uart_program_ns};
}

void UartFirmware::finish_command(uint64_t at_ns) {
    std::vector<uint8_t> reply = std::move(command_);
    command_.clear();
    const Outcome outcome = execute(reply);
    controller_.log({at_ns, CommandLink::Uart, outcome.kind, outcome.operands, outcome.result});
    if (outcome.kind == CommandKind::Aborted) {
        return;
    }
    // The reply echoes the command's bytes, then its result byte.
    if (outcome.result) {
        // Reading cell 13 with 0xFC in it replies kRead, 13, 0xFC; select and load have no result
        // and reply with the echo alone.
        reply.push_back(*outcome.result);
    }
    controller_.send_uart(reply, at_ns + controller_.timing().uart_turnaround_ns + outcome.busy_ns);
}

void UartFirmware::drop_unfinished(uint64_t at_ns) {
    controller_.log({at_ns, CommandLink::Uart, CommandKind::Aborted, command_, std::nullopt});
    command_.clear();
}

}  // namespace vl::sim
