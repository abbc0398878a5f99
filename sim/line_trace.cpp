/*
 * Records what happens on the simulated port and turns the records into the text that tests
 * compare. LineTrace appends events in the order of the calls while the flag it refers to is true;
 * format_trace later picks the wanted sources and joins the text that format_event makes of each.
 * The time source and the flag are held by reference, so both must outlive the trace, and a change
 * of the flag takes effect at the next call.
 */
#include "sim/line_trace.h"

#include <algorithm>
#include <cstdio>

namespace vl::sim {
namespace {

std::string level_event(const char* name, uint32_t value) {
    return std::string(name) + (value != 0 ? "1" : "0");
}

// Only the low 8 bits are shown, so there are always two digits: 208 with the prefix TX gives
// "TX:D0".
std::string byte_event(const char* prefix, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%s:%02X", prefix, static_cast<unsigned>(value & 0xFFU));
    return text;
}

std::string event_name(const LineEvent& event) {
    // There is no default case, so a compiler can warn when a new LineSource has no name here.
    switch (event.source) {
        case LineSource::Open:
            return event.value != 0 ? "open" : "open-failed";
        case LineSource::Close:
            return "close";
        case LineSource::Dtr:
            return level_event("DTR", event.value);
        case LineSource::Rts:
            return level_event("RTS", event.value);
        case LineSource::Break:
            return level_event("BRK", event.value);
        case LineSource::Cts:
            return level_event("CTS", event.value);
        case LineSource::Dsr:
            return level_event("DSR", event.value);
        case LineSource::Baud:
            return "baud" + std::to_string(event.value);
        case LineSource::Timeouts:
            return "timeouts" + std::to_string(event.value);
        case LineSource::Tx:
            return byte_event("TX", event.value);
        case LineSource::Rx:
            return byte_event("RX", event.value);
    }
    return "?";
}

bool shown(const LineEvent& event, const TraceFormat& format) {
    return format.sources.empty() || std::find(format.sources.begin(), format.sources.end(),
                                               event.source) != format.sources.end();
}

}  // namespace

std::string format_event(const LineEvent& event, const TraceFormat& format) {
    std::string text = event_name(event);
    if (format.with_times) {
        // An event before the origin is shown as @0.000; the unsigned subtraction would otherwise
        // wrap to a huge time.
        const uint64_t since =
            event.time_ns >= format.origin_ns ? event.time_ns - format.origin_ns : 0;
        char stamp[32];
        // Whole milliseconds, then the microseconds within them, cut and not rounded: 1234567 ns
        // gives "@1.234".
        std::snprintf(stamp, sizeof stamp, "@%llu.%03llu",
                      static_cast<unsigned long long>(since / 1'000'000),
                      static_cast<unsigned long long>(since / 1000 % 1000));
        text += stamp;
    }
    return text;
}

std::string format_trace(const std::vector<LineEvent>& events, const TraceFormat& format) {
    std::string text;
    for (const auto& event : events) {
        if (!shown(event, format)) {
            continue;
        }
        // The blank depends on the text so far, not on the event's position, so events left out
        // leave no stray blanks.
        if (!text.empty()) {
            text += ' ';
        }
        text += format_event(event, format);
    }
    return text;
}

}  // namespace vl::sim

#include "sim/time_source.h"

namespace vl::sim {

void LineTrace::record(LineSource source, uint32_t value) {
    // A long real-time run records nothing and should not read the clock for it either.
    if (enabled_) {
        record_at(source, value, time_.now_ns());
    }
}

// Checks the flag itself because it is also called directly. Events are not sorted by at_ns, so
// times in the list need not rise.
void LineTrace::record_at(LineSource source, uint32_t value, uint64_t at_ns) {
    if (enabled_) {
        events_.push_back(LineEvent{at_ns, source, value});
    }
}

}  // namespace vl::sim
