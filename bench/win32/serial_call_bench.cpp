// What one call of the Windows serial back end costs on a port: run on a COM port (under Wine,
// one whose modem lines the modem shim forwards to the simulated adapter), it times each kind
// of call over many rounds and prints the mean. No target: the figure is compared with the
// same calls of the Linux back end on the same line.
//
//   serial_call_bench.exe COM5 [rounds]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "win32/qpc_tick_clock.h"
#include "win32/win32_serial_device.h"

namespace {

constexpr int kDefaultRounds = 2000;

template <typename Call>
double mean_us(vl::win32::QpcTickClock& clock, int rounds, Call call) {
    const uint32_t start = clock.tick_ms();
    for (int i = 0; i < rounds; ++i) {
        call(i);
    }
    return static_cast<double>(clock.tick_ms() - start) * 1000.0 / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: serial_call_bench COMn [rounds]\n");
        return 64;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : kDefaultRounds;
    vl::win32::Win32SerialDevice port;
    port.accept_device_paths(true);
    if (!port.open(argv[1])) {
        std::fprintf(stderr, "%s: %s\n", argv[1], port.last_error().reason.c_str());
        return 69;
    }
    vl::win32::QpcTickClock clock;
    uint32_t status = 0;
    std::printf("GetCommModemStatus: %.1f us a call\n",
                mean_us(clock, rounds, [&](int) { port.get_modem_status(status); }));
    std::printf("EscapeCommFunction (DTR): %.1f us a call\n",
                mean_us(clock, rounds, [&](int i) { port.set_dtr(i % 2 == 0); }));
    std::printf("EscapeCommFunction (break): %.1f us a call\n",
                mean_us(clock, rounds, [&](int i) { port.set_break(i % 2 == 0); }));
    return 0;
}
