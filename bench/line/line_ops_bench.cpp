// The cost the line layer adds to each line operation (a DTR, RTS or break change, a modem
// status sample), measured over a device whose calls do nothing but count. The bit-banged
// transfer is made of nothing else, so its time per operation shows the layer's overhead on
// the real path. Each figure is printed against the limit of 50 ns per operation.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "core/program_state.h"
#include "line/serial_port.h"
#include "line/spi_transfer.h"
#include "tests/support/still_clock.h"

namespace {

constexpr double kLimitNs = 50.0;

// A port whose every call succeeds at once; it only counts the calls the layer makes.
class FreeDevice : public vl::SerialDevice {
  public:
    bool open(const std::string&) override { return true; }
    void close() override {}
    bool is_open() const override { return true; }
    bool get_line_settings(vl::LineSettings&) override { return true; }
    bool set_line_settings(const vl::LineSettings&) override { return true; }
    bool set_read_timeouts(const vl::ReadTimeouts&) override { return true; }
    bool set_dtr(bool) override { return count(); }
    bool set_rts(bool) override { return count(); }
    bool set_break(bool) override { return count(); }
    bool get_modem_status(uint32_t& status) override {
        status = ++calls & vl::kModemCtsOn;
        return true;
    }
    std::size_t read(uint8_t*, std::size_t) override { return 0; }
    std::size_t write(const uint8_t*, std::size_t n) override { return n; }

    uint64_t calls = 0;

  private:
    bool count() {
        ++calls;
        return true;
    }
};

class NoDesktop : public vl::Desktop {
  public:
    vl::MessageResult message_box(vl::DialogWindow*, const std::string&, const std::string&,
                                  vl::MessageButtons) override {
        return vl::MessageResult::Ok;
    }
    void beep() override {}
    int run_dialog(int, vl::DialogWindow*, vl::DialogHandler&) override { return 0; }
    std::optional<std::string> choose_file(vl::DialogWindow*, const vl::FileChoice&) override {
        return std::nullopt;
    }
    void open_url(const std::string&) override {}
    void dispatch_pending_events() override {}
    bool parallel_port_usable() const override { return false; }
};

// An open adapter port on the free device.
struct Bench {
    Bench() { state.port.is_open = true; }

    FreeDevice device;
    vl::test::StillClock clock;
    NoDesktop desktop;
    vl::ProgramState state{device, clock, desktop};
};

// Time per counted device call, shown in seconds by the library's counter conventions.
void report_per_operation(benchmark::State& run, const FreeDevice& device) {
    run.counters["per_op"] =
        benchmark::Counter(static_cast<double>(device.calls),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    run.counters["limit_ns"] = kLimitNs;
}

// One of the three line-setting operations, toggling its line on every call.
template <void (*SetLine)(vl::ProgramState&, int)>
void BM_set_line(benchmark::State& run) {
    Bench b;
    int level = 0;
    for (auto _ : run) {
        SetLine(b.state, level);
        level ^= 1;
    }
    report_per_operation(run, b.device);
}
BENCHMARK(BM_set_line<vl::set_data_out>)->Name("BM_set_data_out");
BENCHMARK(BM_set_line<vl::set_clock>)->Name("BM_set_clock");
BENCHMARK(BM_set_line<vl::set_reset>)->Name("BM_set_reset");

void BM_read_data_in(benchmark::State& run) {
    Bench b;
    for (auto _ : run) {
        benchmark::DoNotOptimize(vl::read_data_in(b.state));
    }
    report_per_operation(run, b.device);
}
BENCHMARK(BM_read_data_in);

// A whole byte: its line changes, samples and the calibrated delays between them.
void BM_spi_transfer_byte(benchmark::State& run) {
    Bench b;
    b.state.port.adapter_detected = run.range(0) != 0;
    uint32_t value = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(vl::spi_transfer_byte(b.state, value++));
    }
    report_per_operation(run, b.device);
}
BENCHMARK(BM_spi_transfer_byte)->ArgName("adapter")->Arg(0)->Arg(1);

void BM_spi_transfer_word(benchmark::State& run) {
    Bench b;
    b.state.port.adapter_detected = true;
    uint32_t value = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(vl::spi_transfer_word(b.state, value++));
    }
    report_per_operation(run, b.device);
}
BENCHMARK(BM_spi_transfer_word);

// The console table, then one line per benchmark: its time per line operation against the
// limit.
class LimitReporter : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("per_op");
            if (found == run.counters.end() || run.error_occurred) {
                continue;
            }
            const double ns = found->second.value * 1e9;
            char line[160];
            std::snprintf(
                line, sizeof line, "  %-32s %6.2f ns per line operation (limit %.0f ns): %s\n",
                run.benchmark_name().c_str(), ns, kLimitNs, ns < kLimitNs ? "within" : "OVER");
            GetOutputStream() << line << std::flush;
            all_within_ = all_within_ && ns < kLimitNs;
        }
    }

    bool all_within() const { return all_within_; }

  private:
    bool all_within_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Colours only on a terminal, as the library's own reporter does.
    LimitReporter reporter(::isatty(STDOUT_FILENO) != 0 ? LimitReporter::OO_ColorTabular
                                                        : LimitReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("line layer: %s the limit of %.0f ns per line operation\n",
                reporter.all_within() ? "every operation within" : "SOME OPERATIONS OVER",
                kLimitNs);
    return 0;
}
