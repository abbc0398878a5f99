#include "line/serial_port.h"

#include <algorithm>
#include <string>
#include <vector>

#include "line/port_help.h"
#include "line/status_field.h"

namespace vl {
namespace {

// The latency timer a USB converter's driver keeps unless asked for less: the port layer asks
// for low latency, but not every driver grants it, so the longest period is waited for.
constexpr uint32_t kUsbStatusRefreshMs = 16;

// True when the port's device is one of the USB adapters plugged in now.
bool behind_usb_converter(const ProgramState& state) {
    const PortInventory* inventory = state.port_inventory;
    if (inventory == nullptr) {
        return false;
    }
    const std::string& name = state.port.device_name;
    const std::string path = name.starts_with('/') ? name : inventory->device_path_for(name);
    if (path.empty()) {
        return false;
    }
    const std::vector<SerialAdapter> adapters = inventory->serial_adapters();
    return std::any_of(adapters.begin(), adapters.end(), [&path](const SerialAdapter& adapter) {
        return adapter.device_path == path || adapter.by_id_path == path;
    });
}

int fail_and_close(ProgramState& state, std::string_view message) {
    const int result = fail_on_port(state, message);
    state.serial.close();
    return result;
}

}  // namespace

int fail_on_port(ProgramState& state, std::string_view message) {
    state.last_error_text = message;
    state.last_error_detail = ErrorDetail{state.last_error_text, port_failure_detail(state)};
    return 1;
}

int open_adapter_port(ProgramState& state) {
    state.last_error_detail = ErrorDetail{};
    if (state.port.is_open) {
        if (state.serial.is_open()) {
            return 0;
        }
        // The device went away under the open handle (an unplugged USB adapter). Let go of
        // the dead handle and open the port anew, so that a replugged adapter is found again
        // instead of every later command failing on the dead one.
        close_adapter_port(state);
    }
    if (state.port.device_name.empty() || !state.serial.open(state.port.device_name)) {
        return fail_on_port(state, kComInitError);
    }
    LineSettings settings;
    if (!state.serial.get_line_settings(settings)) {
        return fail_and_close(state, kCannotReadSettings);
    }
    settings.baud_rate = kOpenBaudRate;
    settings.data_bits = 8;
    settings.parity = Parity::None;
    settings.stop_bits = StopBits::One;
    if (!state.serial.set_line_settings(settings)) {
        return fail_and_close(state, kCannotWriteSettings);
    }
    if (!state.serial.set_read_timeouts(kShortReadTimeouts)) {
        return fail_and_close(state, kCannotWriteTimeouts);
    }
    state.port.is_open = true;
    state.port.status_refresh_ms = behind_usb_converter(state) ? kUsbStatusRefreshMs : 0;
    return 0;
}

void close_adapter_port(ProgramState& state) {
    if (state.port.is_open) {
        state.serial.close();
        state.port.is_open = false;
    }
}

void flush_receive(ProgramState& state) {
    if (!state.port.is_open) {
        return;
    }
    // The results are not looked at: a port that refuses its time-outs shows at the next read.
    static_cast<void>(state.serial.set_read_timeouts(kShortReadTimeouts));
    static_cast<void>(receive_raw(state, kDrainLength));
    static_cast<void>(state.serial.set_read_timeouts(kFlushedReadTimeouts));
}

void send_link_byte(ProgramState& state, uint8_t byte) {
    if (state.port.is_open) {
        state.serial.write(&byte, 1);
    }
}

std::size_t receive_reply(ProgramState& state, std::size_t count) {
    auto& buffer = state.port.receive_buffer;
    std::fill_n(buffer.begin(), kBlankedReplyLength, uint8_t{' '});
    buffer[kBlankedReplyLength] = 0;
    return receive_raw(state, count);
}

std::size_t receive_raw(ProgramState& state, std::size_t count) {
    if (!state.port.is_open) {
        return 0;
    }
    return state.serial.read(state.port.receive_buffer.data(),
                             std::min(count, state.port.receive_buffer.size()));
}

void set_data_out(ProgramState& state, int level) {
    if (state.port.is_open) {
        state.serial.set_dtr(level != 0);
    }
}

void set_clock(ProgramState& state, int level) {
    if (state.port.is_open) {
        state.serial.set_rts(level != 0);
    }
}

void set_reset(ProgramState& state, int level) {
    if (state.port.is_open) {
        state.serial.set_break(level != 0);
    }
}

int read_data_in(ProgramState& state) {
    // Called even while the port is closed: the sample is also the unit of the calibrated
    // delay, and a closed device answers it without touching a line.
    uint32_t status = 0;
    if (state.serial.get_modem_status(status)) {
        state.port.modem_status = status;
    } else if (state.port.is_open) {
        state.port.line_lost = true;  // the sample is the last one read, not the line's level
    }
    return (state.port.modem_status & kModemCtsOn) != 0 ? 1 : 0;
}

void show_status_line(ProgramState& state, std::string_view text) {
    auto end = std::find_if(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < ' '; });
    std::string line(text.begin(), end);
    line.append(kStatusLinePadding, ' ');
    set_status_text(state, line);
    repaint_current_window(state);
}

}  // namespace vl
