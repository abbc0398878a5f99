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
// Neither limit counts what the simulator models beyond the protocol: the write and read calls
// (UART), the line changes and the call of each sample (SPI), the reading of the tick.
// So each figure is also printed against the same programming pass in virtual time: every
// pause, the wire and every modelled cost of the port, which leaves out only the program's own
// time and the system's wake-ups. Goal: at least 0.97 of the rate in virtual time.
// The controller's flash is compared with the file's bytes, so a broken update cannot pass for
// a fast one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/real_time_report.h"
#include "bench/update_files.h"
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

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kUartTarget = 0.95;
constexpr double kVirtualShareGoal = 0.97;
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

// The main form, noting when the programming pass starts and ends on screen, in seconds of the
// clock it is given.
class TimedForm : public vl::headless::HeadlessForm {
  public:
    explicit TimedForm(std::function<double()> now_s)
        : HeadlessForm(vl::ids::kMainDialog), now_s_(std::move(now_s)) {}
    void repaint() override {
        HeadlessForm::repaint();
        const std::string text = item_text(vl::ids::kStatusField);
        if (!started && text == std::string_view(vl::kStatusUpdating)) {
            started = now_s_();
        }
        if (started && !ended && text == "OK") {
            ended = now_s_();
        }
    }
    std::optional<double> pass_s() const {
        if (!started || !ended) {
            return std::nullopt;
        }
        return *ended - *started;
    }

  private:
    std::function<double()> now_s_;
    std::optional<double> started;
    std::optional<double> ended;
};

double wall_s() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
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

// One update on a fresh controller: the length of its programming pass in seconds, or nothing
// when the flash does not hold the file's bytes afterwards. In real time the program has its
// own monotonic clock; in virtual time the simulator's.
struct UpdateRun {
    std::optional<double> pass_s;
    double floor_per_s = 0;
};

UpdateRun update_once(const vl::sim::SimOptions& options,
                      const vl::bench::BenchDirectory& directory, const std::string& path,
                      const vl::sim::FlashBytes& bytes, bool uart) {
    vl::sim::Simulator sim(options);
    vl::posix::MonotonicTickClock real_clock;
    vl::TickClock& clock =
        options.real_time ? static_cast<vl::TickClock&>(real_clock) : sim.clock();
    vl::headless::ScriptedDesktop desktop;
    vl::ProgramState state(sim.serial(), clock, desktop);
    vl::test::choose_port(state);
    state.start_directory = directory.path();
    TimedForm form(options.real_time ? std::function<double()>(wall_s)
                                     : [&sim] { return static_cast<double>(sim.now_ns()) / 1e9; });
    state.main_window = &form;
    desktop.queue_file_choice(path);
    desktop.queue_answer(vl::MessageResult::Ok);
    vl::run_firmware_update(state, form);
    UpdateRun run;
    if (sim.controller().flash_pages() == vl::sim::flash_pages_holding(bytes)) {
        run.pass_s = form.pass_s();
    }
    run.floor_per_s = uart ? uart_limit_per_s() : spi_floor_per_s(state, options.costs);
    return run;
}

// One update per iteration, each on a fresh controller; reports records a second, the ratio to
// the link's limit and the share of the rate the same pass reaches in virtual time.
void run_updates(benchmark::State& bench, vl::sim::ControllerConfig controller,
                 vl::sim::Wiring wiring, bool uart) {
    const vl::sim::FlashBytes bytes = vl::bench::patterned_firmware(kRecords);
    vl::bench::BenchDirectory directory{"vl_update_bench"};
    const std::string path = directory.put("V1011-1012.upd", vl::bench::plain_update_file(bytes));
    directory.put("vlsetup.cfg", "COM1");
    vl::sim::SimOptions options = vl::bench::real_time_options(std::move(controller), wiring);
    double pass_s = 0;
    double floor_per_s = 0;
    for (auto _ : bench) {
        const UpdateRun run = update_once(options, directory, path, bytes, uart);
        if (!run.pass_s) {
            bench.SkipWithError("the update did not leave the file's bytes in the flash");
            return;
        }
        pass_s += *run.pass_s;
        floor_per_s = run.floor_per_s;
    }
    options.real_time = false;
    const UpdateRun virtual_run = update_once(options, directory, path, bytes, uart);
    if (!virtual_run.pass_s) {
        bench.SkipWithError("the update in virtual time did not leave the file's bytes");
        return;
    }
    const double per_s = kRecords / (pass_s / static_cast<double>(bench.iterations()));
    const double ratio = per_s / floor_per_s;
    const double virtual_per_s = kRecords / *virtual_run.pass_s;
    const double share = per_s / virtual_per_s;
    bench.counters["records_per_s"] = per_s;
    bench.counters["limit_per_s"] = floor_per_s;
    bench.counters["ratio"] = ratio;
    bench.counters["virtual_per_s"] = virtual_per_s;
    bench.counters["virtual_share"] = share;
    char label[192];
    const char* limit_name = uart ? "wire limit" : "SPI floor";
    const char* verdict = !uart ? "" : ratio >= kUartTarget ? " within" : " BELOW";
    std::snprintf(label, sizeof label,
                  "%.1f records/s, %.3f of the %s %.1f%s; %.3f of virtual %.1f against %.2f: %s",
                  per_s, ratio, limit_name, floor_per_s, verdict, share, virtual_per_s,
                  kVirtualShareGoal, share >= kVirtualShareGoal ? "within" : "BELOW");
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
