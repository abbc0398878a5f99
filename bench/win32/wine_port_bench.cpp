// The Windows back end under Wine against the Linux one, on the same line: a pseudo-terminal
// with the simulated adapter and controller behind it (the rig of tests/e2e).
//   - one serial call: GetCommModemStatus and EscapeCommFunction under Wine (serial_call_bench
//     .exe, its modem lines forwarded by the shim over a socket), against get_modem_status and
//     set_dtr of the Linux back end with the shim answering in the same process;
//   - a whole Read with vlsetup-cli.exe under Wine on each link, and with the Linux vlsetup-cli
//     (VL_LINUX_CLI) on the same line, both against the protocol's floor (UART: two command and
//     three reply bytes a cell on the wire at 19200 baud; SPI: the 15 ms of required pauses a
//     cell), without the program's start (the time of --version). The command's connection
//     and its fixed pauses count too, so neither ratio comes near 1.
// No target: Wine is not Windows. Run with the modem shim in LD_PRELOAD and the environment of
// the Wine tests (make windows-bench does both).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "posix/posix_serial_device.h"
#include "sim/controller_presets.h"
#include "tests/e2e/controller_rig.h"
#include "tests/posix/shim/modem_forward_server.h"
#include "tests/win32/host/wine_runner.h"

namespace {

using vl::test::ProgramRun;
using vl::test::WineSetup;

constexpr int kRounds = 2000;
constexpr double kUartByteMs = 10.0 * 1000.0 / 19200.0;
constexpr int kUartBytesPerCell = 2 + 3;
constexpr double kSpiPausesPerCellMs = 15.0;

template <typename Call>
double mean_us(Call call) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        call(i);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
               .count() /
           kRounds;
}

void linux_calls() {
    vl::e2e::ControllerRig rig(vl::sim::presets::full_featured(), vl::sim::Wiring::SpiAdapter);
    if (!rig.start()) {
        std::printf("linux: no rig (%s)\n", rig.failure().c_str());
        return;
    }
    vl::posix::PosixSerialDevice port(rig.start_directory());
    if (!port.open("COM3")) {
        std::printf("linux: %s\n", port.last_error().reason.c_str());
        return;
    }
    uint32_t status = 0;
    std::printf("linux get_modem_status: %.1f us a call\n",
                mean_us([&](int) { port.get_modem_status(status); }));
    std::printf("linux set_dtr: %.1f us a call\n",
                mean_us([&](int i) { port.set_dtr(i % 2 == 0); }));
}

struct WineLine {
    explicit WineLine(vl::sim::Wiring wiring)
        : rig(vl::sim::presets::full_featured(), wiring),
          server([this](unsigned long request, int& bits) {
              return rig.answer_forwarded(request, bits);
          }) {}

    bool start(const WineSetup& setup) {
        if (!rig.start_forwarded() || !server.ok()) {
            return false;
        }
        com5 = std::make_unique<vl::test::Com5Link>(setup, rig.pty().slave_path());
        return true;
    }

    ProgramRun run(const WineSetup& setup, const std::string& program,
                   const std::vector<std::string>& args) {
        return vl::test::run_under_wine(setup, rig.start_directory(), program, args,
                                        rig.pty().slave_path(), server.socket_path());
    }

    int cells_read(const std::string& word) {
        const std::string log =
            rig.with_controller([](vl::sim::SimController& c) { return c.command_log_text(); });
        int count = 0;
        for (std::size_t at = log.find(word + " read "); at != std::string::npos;
             at = log.find(word + " read ", at + 1)) {
            ++count;
        }
        return count;
    }

    vl::e2e::ControllerRig rig;
    vl::test::ModemForwardServer server;
    std::unique_ptr<vl::test::Com5Link> com5;
};

void wine_calls(const WineSetup& setup) {
    WineLine line(vl::sim::Wiring::SpiAdapter);
    if (!line.start(setup)) {
        std::printf("wine: no rig\n");
        return;
    }
    const ProgramRun run =
        line.run(setup, "bench/win32/serial_call_bench.exe", {"COM5", std::to_string(kRounds)});
    std::printf("wine (through the shim's socket):\n%s", run.output.c_str());
}

void report_read(const char* system, bool uart, const ProgramRun& read, const ProgramRun& start,
                 int cells) {
    if (read.exit_code != 0) {
        std::printf("%s read failed: %s\n", system, read.output.c_str());
        return;
    }
    const double floor_ms = cells * (uart ? kUartBytesPerCell * kUartByteMs : kSpiPausesPerCellMs);
    const double read_ms = (read.seconds - start.seconds) * 1000.0;
    std::printf(
        "%s read, %s link: %d cells in %.0f ms (program start %.0f ms left out), "
        "floor %.0f ms, ratio %.2f\n",
        system, uart ? "UART" : "SPI", cells, read_ms, start.seconds * 1000.0, floor_ms,
        read_ms / floor_ms);
}

void wine_read(const WineSetup& setup, vl::sim::Wiring wiring) {
    const bool uart = wiring == vl::sim::Wiring::UartLink;
    WineLine line(wiring);
    if (!line.start(setup)) {
        std::printf("wine: no rig\n");
        return;
    }
    const ProgramRun start = line.run(setup, "cli/vlsetup-cli.exe", {"--version"});
    const ProgramRun read = line.run(setup, "cli/vlsetup-cli.exe", {"--port", "COM5", "read"});
    report_read("wine", uart, read, start, line.cells_read(uart ? "uart" : "spi"));

    const char* linux_cli = std::getenv("VL_LINUX_CLI");
    if (linux_cli == nullptr) {
        return;
    }
    WineLine same(wiring);
    if (!same.start(setup)) {
        return;
    }
    const std::string tty = same.rig.pty().slave_path();
    const std::string socket = same.server.socket_path();
    const std::string directory = same.rig.start_directory();
    const ProgramRun linux_start =
        vl::test::run_forwarded(directory, {linux_cli, "--version"}, tty, socket);
    const ProgramRun linux_read =
        vl::test::run_forwarded(directory, {linux_cli, "--port", tty, "read"}, tty, socket);
    report_read("linux", uart, linux_read, linux_start, same.cells_read(uart ? "uart" : "spi"));
}

}  // namespace

int main() {
    const WineSetup setup = WineSetup::from_environment();
    linux_calls();
    if (!setup.complete()) {
        std::printf("VL_WINE, VL_WINE_PREFIX and VL_WINDOWS_BUILD are not set: no Wine figures\n");
        return 1;
    }
    wine_calls(setup);
    wine_read(setup, vl::sim::Wiring::UartLink);
    wine_read(setup, vl::sim::Wiring::SpiAdapter);
    return 0;
}
