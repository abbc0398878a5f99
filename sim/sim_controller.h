#pragma once
// The simulated controller: its pins, reset and boot, the 256 EEPROM cells, the loader's flash
// pages, the firmware's SPI and UART engines, the log of decoded commands and the fault
// switches. Tests reach it through Simulator::controller().

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/command_log.h"
#include "sim/controller_config.h"
#include "sim/serial_programming_engine.h"
#include "sim/signal.h"
#include "sim/sim_motor.h"
#include "sim/spi_firmware.h"
#include "sim/spi_shift_engine.h"
#include "sim/time_source.h"
#include "sim/uart_firmware.h"

namespace vl::sim {

using FlashPage = std::array<uint8_t, kFlashPageSize>;

class SimController {
  public:
    // Sends one byte of the firmware's UART at the given baud rate; the byte's stop bit ends at
    // end_ns (the moment it is complete at the far end).
    using UartTransmitter = std::function<void(uint8_t byte, uint64_t end_ns, uint32_t baud)>;

    // A controller whose reset line starts high has been running since long before.
    SimController(ControllerConfig config, TimeSource& time, bool reset_high);
    SimController(const SimController&) = delete;
    SimController& operator=(const SimController&) = delete;

    // Pins. The inputs are driven by the wiring; data_out is the firmware's output.
    Signal& reset_pin() { return reset_; }
    Signal& clock_pin() { return clock_; }
    Signal& data_in_pin() { return data_in_; }
    Signal& data_out_pin() { return data_out_; }
    void set_uart_transmitter(UartTransmitter transmitter) {
        transmitter_ = std::move(transmitter);
    }
    // A byte at the firmware's UART receiver.
    void receive_uart(uint8_t byte, bool intact, uint64_t at_ns);

    // Brings data out up to date: between bytes it changes when the firmware has loaded its
    // answer, without a clock edge. The wiring calls it before it reads the pin.
    void refresh_output();
    // The same at a moment the caller has just read, as every host operation does.
    void refresh_output(uint64_t at_ns);

    // The motor. Released by the reset line rising while clock and data in are high, with the
    // test program locked (lock byte bit 1 clear): from then on the firmware speaks no SPI,
    // and data out carries one pulse per electrical revolution until the next reset.
    const SimMotor& motor() const { return motor_; }
    std::optional<uint64_t> next_motor_edge_ns() const { return motor_.next_edge_ns(); }
    // Puts the motor's next edge on data out.
    void take_motor_edge();

    // True while the reset line is high and the firmware has finished booting.
    bool running() const;
    // How many times the reset line has been released.
    int boot_count() const { return boot_count_; }

    // Memory, as the tests see it.
    uint8_t cell(uint8_t address) const { return cells_[address]; }
    void set_cell(uint8_t address, uint8_t value) { cells_[address] = value; }
    const EepromCells& cells() const { return cells_; }
    std::optional<FlashPage> flash_page(uint8_t page) const;
    const std::map<uint8_t, FlashPage>& flash_pages() const { return flash_; }
    // A page as a run before this one left it (sim/kept_controller.h).
    void set_flash_page(uint8_t page, const FlashPage& bytes) { flash_[page] = bytes; }
    uint8_t selected_page() const { return selected_page_; }
    // How many page programming commands the loader has carried out since the start.
    int pages_programmed() const { return pages_programmed_; }

    // The latest kCommandLogCapacity commands, oldest first.
    const CommandLog& command_log() const { return log_; }
    std::string command_log_text() const { return format_command_log(log_); }
    void clear_command_log() { log_.clear(); }

    // Live configuration: device code, handshake behaviour, timing and faults may be changed
    // between operations. (The EEPROM contents of the configuration are the start contents.)
    ControllerConfig& config() { return config_; }
    ControllerFaults& faults() { return config_.faults; }
    // The chip's serial programming engine, served while the reset line is held low; what it
    // answers is config().chip.
    const SerialProgrammingEngine& programming() const { return programming_; }
    const ProgrammingChip& programming_chip() const { return config_.chip; }
    std::string programming_log_text() const { return programming_.log_text(); }
    void clear_programming_log() { programming_.clear_log(); }
    // UART replies sent so far (the count the fault uart_silent_after_replies compares with).
    std::size_t uart_replies_sent() const { return uart_replies_sent_; }
    const FirmwareTiming& timing() const { return config_.timing; }

    // The firmware's own memory operations, shared by its SPI and UART engines.
    uint8_t read_cell(uint8_t address) const { return cells_[address]; }
    // Writes a cell (unless it is the stuck one) and returns its content read back.
    uint8_t write_cell(uint8_t address, uint8_t value);
    void select_page(uint8_t page);
    void load_page_byte(uint8_t offset, uint8_t data);
    // Programs the page buffer into the selected page (or where a fault sends it); returns the
    // page number it was programmed as.
    uint8_t program_selected_page();
    void log(CommandRecord record);
    // Queues reply bytes on the firmware's UART, back to back from start_ns.
    void send_uart(const std::vector<uint8_t>& bytes, uint64_t start_ns);

  private:
    void on_reset_change(bool high);
    void on_clock_change(bool high);
    bool motor_released() const;

    ControllerConfig config_;
    TimeSource& time_;
    Signal reset_{"RESET"};
    Signal clock_{"SCK"};
    Signal data_in_{"MOSI"};
    Signal data_out_{"MISO"};
    UartTransmitter transmitter_;

    std::optional<uint64_t> running_from_ns_;
    int boot_count_ = 0;
    SpiFirmware spi_firmware_;
    SpiShiftEngine shift_engine_;
    UartFirmware uart_firmware_;
    SerialProgrammingEngine programming_{config_.chip};
    SimMotor motor_;
    uint64_t uart_free_ns_ = 0;
    std::size_t uart_replies_sent_ = 0;  // for the fault uart_silent_after_replies

    EepromCells cells_;
    std::map<uint8_t, FlashPage> flash_;
    FlashPage page_buffer_{};
    uint8_t selected_page_ = 0;
    int pages_programmed_ = 0;
    CommandLog log_;
};

}  // namespace vl::sim
