#pragma once
// What the simulated controller is: its EEPROM contents, the code it answers to the device
// probe, how its firmware takes the UART handshake, its timing, and the faults it shows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/motor_config.h"
#include "sim/programming_chip.h"

namespace vl::sim {

inline constexpr std::size_t kEepromSize = 256;
inline constexpr std::size_t kFlashPageSize = 64;

using EepromCells = std::array<uint8_t, kEepromSize>;

// How the firmware answers the UART connect request 0xD2.
enum class HandshakeMode : uint8_t {
    AnswersFirst,       // answers every 0xD0 with 0xD1 and every 0xD2 with 0xD2 0xD3
    AnswersSecondOnly,  // silent to 0xD0; answers a 0xD2 only when the byte before was 0xD2 too
    NeverAnswers,       // SPI-only firmware: the UART is not served at all
};

// The firmware's pacing. After each SPI byte the firmware needs some time before it can take
// the next one; a byte whose first clock edge comes earlier is lost. Each time is a little
// shorter than the pause the program leaves at that point, so that a skipped or shortened
// pause shows up as a lost byte.
struct FirmwareTiming {
    uint64_t boot_ns = 120'000'000;                   // reset released -> firmware answers
    uint64_t spi_byte_ready_ns = 20'000;              // after a probe byte or an unused byte
    uint64_t spi_read_command_ready_ns = 8'000'000;   // after "U" (program: 10 ms)
    uint64_t spi_read_address_ready_ns = 4'000'000;   // after the read address (program: 5 ms)
    uint64_t spi_write_byte_ready_ns = 4'000'000;     // after "V" and the address (program: 5 ms)
    uint64_t spi_eeprom_write_ready_ns = 22'000'000;  // after the value written (program: 25 ms)
    uint64_t spi_page_byte_ready_ns = 100'000;        // page command bytes (program: 4 units)
    uint64_t spi_program_ready_ns = 35'000'000;       // page programming (program: 40 ms)

    uint64_t uart_turnaround_ns = 20'000;       // last command byte in -> reply starts
    uint64_t uart_eeprom_write_ns = 3'400'000;  // an EEPROM cell write before the reply
    uint64_t uart_program_ns = 4'500'000;       // a page programming before the reply
    uint64_t uart_wake_ns = 60'000'000;         // repeated 0xD2 -> reply (program: 80 ms)
    uint64_t uart_command_gap_ns = 50'000'000;  // a command left unfinished this long is dropped
    uint32_t uart_baud_rate = 19200;            // the only rate the firmware listens on
};

// A page that the loader programs into another page than the one selected.
struct PageRemap {
    uint8_t selected = 0;
    uint8_t programmed_as = 0;
};

// Fault switches; all off by default. They may be changed between operations through
// SimController::faults().
struct ControllerFaults {
    std::optional<uint8_t> stuck_cell{};    // this EEPROM cell keeps its value on a write
    std::optional<PageRemap> page_remap{};  // a page that programs as another page number
    std::optional<std::size_t> uart_dropped_reply_byte{};  // reply byte at this index never comes
    // The UART answers this many replies, then nothing more: a controller switched off or
    // unplugged in the middle of a command.
    std::optional<std::size_t> uart_silent_after_replies{};
    // The loader fails to program this page: the page keeps what it held, and the answer is
    // another page number (the selected one with every bit inverted).
    std::optional<uint8_t> failing_page{};
};

struct ControllerConfig {
    EepromCells eeprom = default_parameter_cells();
    uint8_t device_code = 0xFC;  // 0xFA, 0xFB, 0xFD, 0xFE: another device; 0x00, 0xFF: no answer
    HandshakeMode handshake = HandshakeMode::AnswersFirst;
    FirmwareTiming timing{};
    ControllerFaults faults{};
    ProgrammingChip chip{};  // what the chip answers in its serial programming mode
    MotorConfig motor{};     // how the motor runs once released (test program locked)

    // The parameter set of a controller set up with the transmitter (see sim/README.md).
    static EepromCells default_parameter_cells();
};

}  // namespace vl::sim
