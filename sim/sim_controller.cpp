#include "sim/sim_controller.h"

#include <algorithm>

#include "sim/uart_timing.h"

namespace vl::sim {
namespace {

constexpr uint8_t kLockByteCell = 13;
constexpr uint8_t kTestProgramAllowedBit = 0x02;

}  // namespace

SimController::SimController(ControllerConfig config, TimeSource& time, bool reset_high)
    : config_(std::move(config)),
      time_(time),
      reset_("RESET", reset_high),
      spi_firmware_(*this),
      shift_engine_([this](uint8_t byte, uint64_t at) { return spi_firmware_.on_byte(byte, at); },
                    [this](uint8_t byte, uint64_t at) { return spi_firmware_.on_lost(byte, at); }),
      uart_firmware_(*this),
      cells_(config_.eeprom) {
    page_buffer_.fill(0xFF);
    if (reset_high) {
        running_from_ns_ = 0;
        shift_engine_.start(0, 0x00);
    }
    if (!reset_high) {
        // Powered up with reset and clock low: the chip is in programming mode from the start.
        programming_.enter(false, 0);
    }
    reset_.on_change([this](bool high) { on_reset_change(high); });
    clock_.on_change([this](bool high) { on_clock_change(high); });
}

bool SimController::running() const {
    return running_from_ns_ && time_.now_ns() >= *running_from_ns_;
}

void SimController::on_reset_change(bool high) {
    if (!high) {
        // Held in reset: the firmware stops, its output pin floats (read as low).
        running_from_ns_.reset();
        motor_.stop();
        spi_firmware_.reset();
        uart_firmware_.reset();
        data_out_.set(false);
        programming_.enter(clock_.level(), time_.now_ns());
        return;
    }
    programming_.leave();
    // Until the firmware drives it, the pin the programming engine let go of reads low.
    data_out_.set(false);
    ++boot_count_;
    running_from_ns_ = time_.now_ns() + config_.timing.boot_ns;
    if (motor_released()) {
        motor_.start(config_.motor, time_.now_ns());
        return;
    }
    shift_engine_.start(*running_from_ns_, 0x00);
}

bool SimController::motor_released() const {
    return clock_.level() && data_in_.level() &&
           (cells_[kLockByteCell] & kTestProgramAllowedBit) == 0;
}

void SimController::take_motor_edge() {
    data_out_.set(motor_.take_edge());
}

void SimController::on_clock_change(bool high) {
    if (!reset_.level()) {
        data_out_.set(programming_.clock_edge(high, data_in_.level(), time_.now_ns()));
        return;
    }
    if (!running() || motor_.engaged()) {
        return;
    }
    const uint64_t now = time_.now_ns();
    data_out_.set(high ? shift_engine_.rising_edge(data_in_.level(), now)
                       : shift_engine_.falling_edge(now));
}

void SimController::refresh_output() {
    refresh_output(time_.now_ns());
}

void SimController::refresh_output(uint64_t at_ns) {
    if (running_from_ns_ && at_ns >= *running_from_ns_ && !motor_.engaged()) {
        data_out_.set(shift_engine_.output(at_ns));
    }
}

void SimController::receive_uart(uint8_t byte, bool intact, uint64_t at_ns) {
    if (running_from_ns_ && at_ns >= *running_from_ns_) {
        uart_firmware_.on_byte(byte, intact, at_ns);
    }
}

std::optional<FlashPage> SimController::flash_page(uint8_t page) const {
    const auto found = flash_.find(page);
    if (found == flash_.end()) {
        return std::nullopt;
    }
    return found->second;
}

uint8_t SimController::write_cell(uint8_t address, uint8_t value) {
    if (config_.faults.stuck_cell != address) {
        cells_[address] = value;
    }
    return cells_[address];
}

void SimController::select_page(uint8_t page) {
    selected_page_ = page;
}

void SimController::load_page_byte(uint8_t offset, uint8_t data) {
    page_buffer_[offset % kFlashPageSize] = data;
}

uint8_t SimController::program_selected_page() {
    ++pages_programmed_;
    if (config_.faults.failing_page == selected_page_) {
        page_buffer_.fill(0xFF);
        return static_cast<uint8_t>(~selected_page_);
    }
    uint8_t target = selected_page_;
    const auto& remap = config_.faults.page_remap;
    if (remap && remap->selected == selected_page_) {
        target = remap->programmed_as;
    }
    flash_[target] = page_buffer_;
    // As in the chip, the page buffer reads erased after programming.
    page_buffer_.fill(0xFF);
    return target;
}

void SimController::log(CommandRecord record) {
    log_.push_back(std::move(record));
    if (log_.size() > kCommandLogCapacity) {
        log_.pop_front();
    }
}

void SimController::send_uart(const std::vector<uint8_t>& bytes, uint64_t start_ns) {
    const auto& silent_after = config_.faults.uart_silent_after_replies;
    if (silent_after && uart_replies_sent_ >= *silent_after) {
        return;
    }
    ++uart_replies_sent_;
    const uint32_t baud = config_.timing.uart_baud_rate;
    uint64_t at = std::max(start_ns, uart_free_ns_);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        at += byte_time_ns(baud);
        if (config_.faults.uart_dropped_reply_byte != i && transmitter_) {
            transmitter_(bytes[i], at, baud);
        }
    }
    uart_free_ns_ = at;
}

}  // namespace vl::sim
