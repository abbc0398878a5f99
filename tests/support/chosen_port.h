#pragma once
// A program state with a serial port chosen, as the Port menu leaves it: COM1 unless the test
// names another, shown and opened under that name.

#include <string>

#include "core/program_state.h"

namespace vl::test {

inline void choose_port(ProgramState& state, const std::string& label = "COM1") {
    state.port.serial_chosen = true;
    state.port.label = label;
    state.port.device_name = label;
}

}  // namespace vl::test
