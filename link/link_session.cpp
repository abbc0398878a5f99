#include "link/link_session.h"

#include <algorithm>
#include <string>

#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/spi_transfer.h"
#include "line/status_field.h"
#include "line/timing.h"

namespace vl {
namespace {

constexpr uint32_t kHandshakePauseMs = 5;
constexpr uint32_t kSecondConnectPauseMs = 80;
constexpr uint32_t kUartSettleMs = 20;
// Replies of the handshake: the controller answers the three wake bytes, then the connect
// request with two bytes, the second of which acknowledges.
constexpr std::size_t kWakeReplyLength = 3;
constexpr std::size_t kConnectReplyLength = 2;

void send_wake_bytes(ProgramState& state) {
    for (int i = 0; i < 3; ++i) {
        send_link_byte(state, kHandshakeWake);
        wait_ms(state, kHandshakePauseMs);
    }
}

bool reply_acknowledged(const ProgramState& state) {
    return state.port.receive_buffer[1] == kHandshakeAck;
}

// Closes and reopens the port, then puts it on the UART link settings. 0 or 1 (message kept).
int open_uart_link(ProgramState& state) {
    close_adapter_port(state);
    if (open_adapter_port(state) != 0) {
        return 1;
    }
    // Not checked, as the program has always done: a port that refuses 19200 baud fails the
    // handshake instead, and the user sees "Keine Verbindung!".
    static_cast<void>(state.serial.set_line_settings(uart_link_settings()));
    flush_receive(state);
    if (!state.serial.set_read_timeouts(kSessionReadTimeouts)) {
        return fail_on_port(state, kCannotWriteTimeouts);
    }
    return 0;
}

bool first_handshake(ProgramState& state) {
    send_wake_bytes(state);
    static_cast<void>(receive_reply(state, kWakeReplyLength));  // only the connect reply counts
    send_link_byte(state, kHandshakeConnect);
    static_cast<void>(receive_reply(state, kConnectReplyLength));  // judged by its second byte
    return reply_acknowledged(state);
}

// For controllers that only wake up on a repeated connect request after a longer pause.
bool second_handshake(ProgramState& state) {
    static_cast<void>(receive_reply(state, kDrainLength));  // drains what the first one left
    send_wake_bytes(state);
    send_link_byte(state, kHandshakeConnect);
    wait_ms(state, kHandshakePauseMs);
    static_cast<void>(receive_raw(state, kDrainLength));  // the wake bytes' echo is not looked at
    send_link_byte(state, kHandshakeConnect);
    wait_ms(state, kSecondConnectPauseMs);
    static_cast<void>(receive_reply(state, kConnectReplyLength));  // judged by its second byte
    return reply_acknowledged(state);
}

ConnectResult uart_success(ProgramState& state) {
    state.link_mode = LinkMode::UartLink;
    wait_ms(state, kUartSettleMs);
    static_cast<void>(receive_raw(state, kDrainLength));  // what came after the acknowledgement
    return ConnectResult::Connected;
}

ConnectResult spi_attempt(ProgramState& state) {
    // With the paced probe's own first pause this makes 10 ms of quiet after the UART bytes;
    // kept as the controllers have always been reached.
    wait_ms(state, kHandshakePauseMs);
    const uint8_t paced_code = probe_device_paced(state);
    set_status_text(state, " ");
    repaint_current_window(state);
    if (paced_code != kDeviceCodeVarlo) {
        if (detect_adapter(state) != 0) {
            return ConnectResult::AdapterMissing;
        }
        restart_controller(state);
    }
    const uint8_t code = probe_device(state);
    if (code == kDeviceCodeVarlo) {
        state.link_mode = LinkMode::SpiLink;
        return ConnectResult::Connected;
    }
    state.link_mode = LinkMode::NoLink;
    return is_other_device(code) ? ConnectResult::WrongDevice : ConnectResult::NoAnswer;
}

}  // namespace

bool is_other_device(uint8_t device_code) {
    return std::find(kOtherDeviceCodes.begin(), kOtherDeviceCodes.end(), device_code) !=
           kOtherDeviceCodes.end();
}

LineSettings uart_link_settings() {
    LineSettings settings;
    settings.baud_rate = kUartBaudRate;
    settings.data_bits = 8;
    settings.parity = Parity::None;
    settings.stop_bits = StopBits::One;
    settings.hardware_flow_control = false;
    settings.software_flow_control = false;
    settings.parity_check = false;
    settings.dtr_control = ModemLineControl::Disable;
    settings.rts_control = ModemLineControl::Disable;
    return settings;
}

uint8_t probe_device(ProgramState& state) {
    spi_transfer_byte(state, kProbeByte);
    return spi_transfer_byte(state, kProbeByte);
}

uint8_t probe_device_paced(ProgramState& state) {
    wait_ms(state, kHandshakePauseMs);
    spi_transfer_byte(state, kProbeByte);
    wait_ms(state, kHandshakePauseMs);
    const uint8_t code = spi_transfer_byte(state, kProbeByte);
    wait_ms(state, kHandshakePauseMs);
    return code;
}

ConnectResult connect_controller(ProgramState& state) {
    state.reply_missing = false;  // every connection starts with a controller that answers
    // A controller reached before is tried over SPI first, whatever link it used then.
    if (state.link_mode != LinkMode::NoLink && probe_device_paced(state) == kDeviceCodeVarlo) {
        state.link_mode = LinkMode::SpiLink;
        return ConnectResult::Connected;
    }
    if (open_uart_link(state) != 0) {
        return ConnectResult::PortUnusable;
    }
    if (first_handshake(state) || second_handshake(state)) {
        return uart_success(state);
    }
    return spi_attempt(state);
}

}  // namespace vl
