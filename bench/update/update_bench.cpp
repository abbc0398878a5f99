// A whole firmware update of 8 KiB (8192 records, 128 pages) through the update command,
// against the simulator on the real clock and with the program's own monotonic tick clock. The
// figure is the programming pass, from "Update laeuft" to the programming of the last page, in
// records a second, printed against the link's limit:
//   UART: the bytes on the wire at 19200 baud, 10 bits a byte: six for each record (the three
//         bytes of its load and their echo, 320 records a second) and, for each page, its
//         select (two and two) and its programming (three and the four of the reply).
//         Target: 0.95 of that limit or better.
//   SPI:  the pauses the commands require (four delay units between the bytes of the page
//         commands, 40 ms for each page's programming) plus the clocked bits of their bytes at
//         the calibrated delay: 4 delay units a bit (5 with the adapter detected) and 2 units of
//         lead-in a byte, each unit 5 x delay_factor modem-status reads at the simulator's cost
//         for one. Shown beside the UART figure, against that floor.
// The controller's flash is compared with the file's bytes, so a broken update cannot pass for
// a fast one.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "line/timing.h"
#include "posix/monotonic_tick_clock.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "sim/flash_image.h"
#include "sim/simulator.h"
#include "tests/support/chosen_port.h"
#include "update/update_messages.h"
#include "update/update_procedure.h"
#include "vlupd/update_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kUartTarget = 0.95;
constexpr int kRecords = 8192;
constexpr int kPages = kRecords / vl::kUpdatePageSize;
constexpr double kBitsPerByte = 10.0;
constexpr double kUartBaud = 19200.0;
constexpr int kUartBytesPerRecord = 3 + 3;            // "Y", offset, data and their echo
constexpr int kUartBytesPerPage = (2 + 2) + (3 + 4);  // select, then programming and its reply

// SPI: the bytes and delay units of each command.
constexpr int kSpiBytesPerLoad = 3;
constexpr int kSpiUnitsPerLoad = 3 * 4;
constexpr int kSpiBytesPerSelect = 2;
constexpr int kSpiUnitsPerSelect = 2 * 4;
constexpr int kSpiBytesPerProgram = 4;
constexpr int kSpiUnitsPerProgram = 4 * 4;
constexpr double kSpiProgramMs = 40.0;
constexpr int kLeadInUnits = 2;
constexpr int kBitsPerSpiByte = 8;

// The main form, noting when the programming pass starts and ends on screen.
class TimedForm : public vl::headless::HeadlessForm {
  public:
    TimedForm() : HeadlessForm(vl::ids::kMainDialog) {}
    void repaint() override {
        HeadlessForm::repaint();
        const std::string text = item_text(vl::ids::kStatusField);
        if (!started && text == vl::kStatusUpdating) {
            started = Clock::now();
        }
        if (started && !ended && text == "OK") {
            ended = Clock::now();
        }
    }
    std::optional<Clock::time_point> started;
    std::optional<Clock::time_point> ended;
};

// A directory of its own for the settings file and the update file.
class Directory {
  public:
    Directory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vl_update_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~Directory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    std::string put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return (path_ / name).string();
    }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

vl::sim::FlashBytes firmware_bytes() {
    vl::sim::FlashBytes bytes;
    for (uint32_t address = 0; address < kRecords; ++address) {
        bytes[address] = static_cast<uint8_t>(address * 7 + (address >> 8));
    }
    return bytes;
}

std::string update_file_bytes(const vl::sim::FlashBytes& bytes) {
    std::vector<vl::pack::LoadByte> loads;
    for (const auto& [address, value] : bytes) {
        loads.push_back({static_cast<uint16_t>(address), value});
    }
    return vl::pack::plain_update_text(loads);
}

double uart_limit_per_s() {
    const double bytes = static_cast<double>(kRecords) * kUartBytesPerRecord +
                         static_cast<double>(kPages) * kUartBytesPerPage;
    return kRecords / (bytes * kBitsPerByte / kUartBaud);
}

double spi_floor_per_s(const vl::ProgramState& state, const vl::sim::SimCosts& costs) {
    const int units_per_bit = state.port.adapter_detected ? 5 : 4;
    const int units_per_byte = kLeadInUnits + kBitsPerSpiByte * units_per_bit;
    const int factor = state.port.delay_factor < 1 ? 1 : state.port.delay_factor;
    const double unit_ms =
        vl::kDelaySpeedFactor * factor * static_cast<double>(costs.modem_status_ns) / 1e6;
    const double load_units = kSpiBytesPerLoad * units_per_byte + kSpiUnitsPerLoad;
    const double page_units = kSpiBytesPerSelect * units_per_byte + kSpiUnitsPerSelect +
                              kSpiBytesPerProgram * units_per_byte + kSpiUnitsPerProgram;
    const double floor_ms =
        kRecords * load_units * unit_ms + kPages * page_units * unit_ms + kPages * kSpiProgramMs;
    return kRecords / (floor_ms / 1000.0);
}

// One update per iteration, each on a fresh controller; reports records a second and the ratio.
void run_updates(benchmark::State& bench, vl::sim::ControllerConfig controller,
                 vl::sim::Wiring wiring, bool uart) {
    const vl::sim::FlashBytes bytes = firmware_bytes();
    Directory directory;
    const std::string path = directory.put("V1011-1012.upd", update_file_bytes(bytes));
    directory.put("vlsetup.cfg", "COM1");
    double pass_s = 0;
    double floor_per_s = 0;
    for (auto _ : bench) {
        vl::sim::SimOptions options;
        options.real_time = true;
        options.controller = controller;
        options.wiring = wiring;
        options.record_trace = false;
        vl::sim::Simulator sim(options);
        vl::posix::MonotonicTickClock clock;
        vl::headless::ScriptedDesktop desktop;
        vl::ProgramState state(sim.serial(), clock, desktop);
        vl::test::choose_port(state);
        state.start_directory = directory.path();
        TimedForm form;
        state.main_window = &form;
        desktop.queue_file_choice(path);
        desktop.queue_answer(vl::MessageResult::Ok);
        vl::run_firmware_update(state, form);
        if (!form.started || !form.ended ||
            sim.controller().flash_pages() != vl::sim::flash_pages_holding(bytes)) {
            bench.SkipWithError("the update did not leave the file's bytes in the flash");
            return;
        }
        pass_s += std::chrono::duration<double>(*form.ended - *form.started).count();
        floor_per_s = uart ? uart_limit_per_s() : spi_floor_per_s(state, options.costs);
    }
    const double per_s = kRecords / (pass_s / static_cast<double>(bench.iterations()));
    const double ratio = per_s / floor_per_s;
    bench.counters["records_per_s"] = per_s;
    bench.counters["limit_per_s"] = floor_per_s;
    bench.counters["ratio"] = ratio;
    char label[112];
    if (uart) {
        std::snprintf(label, sizeof label, "%.1f records/s, %.3f of the wire limit %.1f: %s", per_s,
                      ratio, floor_per_s, ratio >= kUartTarget ? "within" : "BELOW");
    } else {
        std::snprintf(label, sizeof label, "%.1f records/s, %.3f of the SPI floor %.1f", per_s,
                      ratio, floor_per_s);
    }
    bench.SetLabel(label);
}

void BM_UpdateUart(benchmark::State& bench) {
    run_updates(bench, vl::sim::presets::full_featured(), vl::sim::Wiring::UartLink, true);
}

void BM_UpdateSpi(benchmark::State& bench) {
    run_updates(bench, vl::sim::presets::spi_only(), vl::sim::Wiring::SpiAdapter, false);
}

BENCHMARK(BM_UpdateUart)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_UpdateSpi)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
