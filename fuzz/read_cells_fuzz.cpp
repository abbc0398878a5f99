// Fuzz target: the Read command against a simulated controller whose 256 EEPROM cells, device
// code, UART handshake behaviour and faults come from the input, in virtual time.
//
// Input: byte 0 holds switches (bit 0: the controller speaks UART instead of sitting on the SPI
// adapter; bits 1-2: handshake mode; bit 3: device code from byte 1 instead of this
// controller's; bit 4: the cell in byte 2 takes no write; bit 5: the UART reply byte at byte 3
// modulo 8 never comes; bit 6: a second Read follows, over the link the first one found;
// bit 7: a Write of the form as read follows a successful Read, then a Read again). Byte 4 winds
// the tick counter back from its wrap by that many 8 ms steps. From byte 5 on: the cells from
// address 0, over the default set.
//
// Beyond what every Read promises (read_rig.h): a Read that succeeds shows the controller's
// numbers as they are in its cells, and its pulse texts read back as finite numbers; after a
// Write of the form as read, another Read shows the same form.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controller/controller_identity.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/read_rig.h"
#include "params/cell_encodings.h"
#include "params/form_entries.h"
#include "resources/ids.h"
#include "sim/controller_config.h"

namespace vl::fuzz {
namespace {

constexpr uint8_t kUartWiringBit = 0x01;
constexpr uint8_t kHandshakeShift = 1;
constexpr uint8_t kHandshakeMask = 0x03;
constexpr uint8_t kDeviceCodeBit = 0x08;
constexpr uint8_t kStuckCellBit = 0x10;
constexpr uint8_t kDroppedByteBit = 0x20;
constexpr uint8_t kSecondReadBit = 0x40;
constexpr uint8_t kWriteBit = 0x80;
constexpr std::size_t kHeaderSize = 5;
constexpr uint32_t kTickStepMs = 8;

sim::HandshakeMode handshake_of(uint8_t switches) {
    switch ((switches >> kHandshakeShift) & kHandshakeMask) {
        case 1:
            return sim::HandshakeMode::AnswersSecondOnly;
        case 2:
            return sim::HandshakeMode::NeverAnswers;
        default:
            return sim::HandshakeMode::AnswersFirst;
    }
}

sim::SimOptions options_of(const uint8_t* data, std::size_t size) {
    const uint8_t switches = data[0];
    sim::SimOptions options;
    options.wiring =
        (switches & kUartWiringBit) != 0 ? sim::Wiring::UartLink : sim::Wiring::SpiAdapter;
    options.tick_start_ms = 0u - static_cast<uint32_t>(data[4]) * kTickStepMs;
    sim::ControllerConfig& controller = options.controller;
    controller.handshake = handshake_of(switches);
    if ((switches & kDeviceCodeBit) != 0) {
        controller.device_code = data[1];
    }
    if ((switches & kStuckCellBit) != 0) {
        controller.faults.stuck_cell = data[2];
    }
    if ((switches & kDroppedByteBit) != 0) {
        controller.faults.uart_dropped_reply_byte = data[3] % 8;
    }
    for (std::size_t i = kHeaderSize; i < size && i - kHeaderSize < sim::kEepromSize; ++i) {
        controller.eeprom[i - kHeaderSize] = data[i];
    }
    return options;
}

std::optional<int> shown_number(const ReadRig& rig, int field, std::size_t chars) {
    return parse_number_entry(rig.form.item_text(field), chars);
}

void require_shows(const ReadRig& rig, int field, uint8_t cell, const char* promise) {
    const std::optional<int> shown = shown_number(rig, field, 4);
    require(shown.has_value() && *shown == cell, promise,
            "field " + std::to_string(field) + " shows '" + rig.form.item_text(field) +
                "', cell holds " + std::to_string(cell));
}

void require_finite_pulse(const ReadRig& rig, int field) {
    const float value = parse_pulse_entry(rig.form.item_text(field));
    require(std::isfinite(value), "a pulse the Read shows reads back as a finite number",
            rig.form.item_text(field));
}

// The numbers of a successful Read against the cells they came from.
void check_form(const ReadRig& rig, const sim::EepromCells& cells) {
    require_shows(rig, ids::kControlSpeedField, cells[addr::kControlSpeed],
                  "the control speed shows its cell");
    require_shows(rig, ids::kStartupPowerField, cells[addr::kStartupPower],
                  "the start-up power shows its cell");
    require_shows(rig, ids::kLogTransmitterField, cells[addr::kLogTransmitterFailures],
                  "the transmitter failure count shows its cell");
    if (!is_reduced_family(rig.state.identity.version_word)) {
        require_shows(rig, ids::kLogOvertempField, cells[addr::kLogOvertemperature],
                      "the overtemperature count shows its cell");
        require_shows(rig, ids::kLogUndervoltageField, cells[addr::kLogUndervoltage],
                      "the undervoltage count shows its cell");
    }
    require(rig.state.identity.clock_mhz == cells[addr::kClockByte], "the clock is its cell");
    require(rig.state.governor.high_byte == cells[addr::kGovernorWordHigh] &&
                rig.state.governor.low_byte == cells[addr::kGovernorWordLow],
            "the governor word is kept as its cells hold it");
    require_finite_pulse(rig, ids::kFullSpeedField);
    require_finite_pulse(rig, ids::kNeutralField);
    require_finite_pulse(rig, ids::kStopField);
}

// The first line in which two snapshots differ, both ways.
std::string first_difference(const std::string& before, const std::string& after) {
    std::size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) {
        ++at;
    }
    const std::size_t line = before.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line == std::string::npos ? 0 : line + 1;
    return "before: " + before.substr(from, before.find('\n', from) - from) +
           " / after: " + after.substr(from, after.find('\n', from) - from);
}

}  // namespace
}  // namespace vl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vl::fuzz;
    if (size < kHeaderSize) {
        return 0;
    }
    const uint8_t switches = data[0];
    ReadRig rig(options_of(data, size), {});
    const vl::sim::EepromCells cells = rig.sim.controller().cells();
    const bool intact_line = !rig.sim.controller().faults().uart_dropped_reply_byte.has_value();

    ReadOutcome outcome = rig.read();
    if (outcome.succeeded && intact_line) {
        check_form(rig, cells);
    }
    if ((switches & kSecondReadBit) != 0) {
        outcome = rig.read();
        if (outcome.succeeded && intact_line) {
            check_form(rig, cells);
        }
    }
    if ((switches & kWriteBit) == 0 || !outcome.succeeded) {
        return 0;
    }
    // A Write of the form as read, and a Read after it: the form shows what it showed, since
    // whatever the Write normalised (a pulse to its count, an unknown timing to its entry)
    // reads back as the same text and choice.
    const std::string before = rig.form_snapshot();
    if (rig.write() && intact_line) {
        require(rig.read().succeeded, "a Read after a Write succeeds");
        const std::string after = rig.form_snapshot();
        require(after == before, "a Read after a Write of the form as read shows the same form",
                first_difference(before, after));
    }
    return 0;
}
