#pragma once
// The record of everything that happened on the port, each with its time: the program's line
// calls (DTR, RTS, break), the input lines as they change (CTS, DSR), the bytes on the wire, and
// open, close and settings. Tests compare its text form with an expected string.

#include <cstdint>
#include <string>
#include <vector>

namespace vl::sim {

enum class LineSource : uint8_t {
    Open,  // value 1: opened; 0: the open failed
    Close,
    Dtr,  // a set_dtr call (also the driver's own change at open and settings)
    Rts,
    Break,
    Cts,  // a change of the input line
    Dsr,
    Baud,      // line settings applied; value = baud rate
    Timeouts,  // read time-outs set; value = total constant in ms
    Tx,        // a byte the port sent; value = the byte
    Rx,        // a byte that reached the port's receive buffer
};

struct LineEvent {
    uint64_t time_ns = 0;
    LineSource source = LineSource::Open;
    uint32_t value = 0;

    bool operator==(const LineEvent&) const = default;
};

// What trace_text shows. An empty source list shows every source.
struct TraceFormat {
    std::vector<LineSource> sources;
    bool with_times = false;  // "@<ms>" after each event, in ms since origin_ns, three decimals
    uint64_t origin_ns = 0;
};

// "DTR1", "RTS0", "BRK1", "CTS1", "DSR0", "open", "open-failed", "close", "baud19200",
// "timeouts400", "TX:D0", "RX:D3", joined by single blanks.
std::string format_event(const LineEvent& event, const TraceFormat& format);
std::string format_trace(const std::vector<LineEvent>& events, const TraceFormat& format);

}  // namespace vl::sim

namespace vl::sim {

class TimeSource;

// Collects the events of a run, stamped with the simulator's time.
class LineTrace {
  public:
    LineTrace(const TimeSource& time, const bool& enabled) : time_(time), enabled_(enabled) {}

    void record(LineSource source, uint32_t value);
    // For events that happened at their own moment (a byte's arrival), not at the host's call.
    void record_at(LineSource source, uint32_t value, uint64_t at_ns);
    const std::vector<LineEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

  private:
    const TimeSource& time_;
    const bool& enabled_;
    std::vector<LineEvent> events_;
};

}  // namespace vl::sim
