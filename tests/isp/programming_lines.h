#pragma once
// The serial programming that went over the lines, read back from the simulator's line trace
// alone: each reset pulse (break set, then cleared) with its length, and the bits clocked in
// on the rising edges of RTS with DTR's level at that moment. Bits closer together than 1 ms
// form one run; a run is shown as its 16-bit words, two a line (one instruction), a lone bit
// as a clock pulse. One event a line, so that a mismatch prints as a diff:
//   reset pulse 1 ms
//   AC53 0000
//   clock pulse
//   FE FE            (a run of whole bytes that is no whole word)
//   controller runs  (the break set and held longer than a programming-mode pulse)

#include <string>
#include <vector>

#include "sim/line_trace.h"

namespace vl::test {

std::string programming_lines(const std::vector<sim::LineEvent>& events);

// text repeated count times.
std::string repeated(const std::string& text, int count);

}  // namespace vl::test
