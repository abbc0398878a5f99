#include "win32/qpc_tick_clock.h"

#include <windows.h>
// windows.h first: the multimedia timer header needs its types.
#include <timeapi.h>

namespace vl::win32 {
namespace {

constexpr int64_t kNanosPerSecond = 1'000'000'000;
constexpr int64_t kNanosPerMilli = 1'000'000;

}  // namespace

QpcTickClock::QpcTickClock() {
    LARGE_INTEGER frequency{};
    // Never fails on a system since Windows XP; the guard keeps a zero out of the division.
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        counts_per_second_ = frequency.QuadPart;
    }
}

int64_t QpcTickClock::now_ns() const {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    // Whole seconds and the rest apart, so that the product cannot overflow for centuries.
    const int64_t seconds = counter.QuadPart / counts_per_second_;
    const int64_t rest = counter.QuadPart % counts_per_second_;
    return seconds * kNanosPerSecond + rest * kNanosPerSecond / counts_per_second_;
}

uint32_t QpcTickClock::tick_ms() {
    // Truncation to 32 bits is the wrap-around every user of the tick computes with.
    return static_cast<uint32_t>(now_ns() / kNanosPerMilli);
}

void QpcTickClock::pass_ms(uint32_t ms) {
    if (ms == 0) {
        return;
    }
    // A tick read before the call is at most the start's millisecond; the deadline lies ms
    // whole milliseconds later, so the tick read after it has moved by at least ms.
    const int64_t deadline = now_ns() + static_cast<int64_t>(ms) * kNanosPerMilli;
    for (int64_t left = deadline - now_ns(); left > kSpinNs; left = deadline - now_ns()) {
        Sleep(static_cast<DWORD>((left - kSpinNs) / kNanosPerMilli));
    }
    while (now_ns() < deadline) {
    }
}

void QpcTickClock::sleep_ms(uint32_t ms) {
    const int64_t deadline = now_ns() + static_cast<int64_t>(ms) * kNanosPerMilli;
    // Sleep may wake early by a fraction of a period; sleep again for what is left.
    for (int64_t left = deadline - now_ns(); left > 0; left = deadline - now_ns()) {
        Sleep(static_cast<DWORD>((left + kNanosPerMilli - 1) / kNanosPerMilli));
    }
}

FineTimerPeriod::FineTimerPeriod() : in_force_(timeBeginPeriod(kPeriodMs) == TIMERR_NOERROR) {}

FineTimerPeriod::~FineTimerPeriod() {
    if (in_force_) {
        timeEndPeriod(kPeriodMs);
    }
}

}  // namespace vl::win32
