#pragma once
// Simulator set-ups the rigs share: a controller on a wiring, and a controller with some of its
// cells changed.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "sim/sim_options.h"

namespace vl::test {

inline sim::SimOptions with_controller(sim::ControllerConfig controller,
                                       sim::Wiring wiring = sim::Wiring::SpiAdapter) {
    sim::SimOptions options;
    options.controller = std::move(controller);
    options.wiring = wiring;
    return options;
}

// A controller configuration with some cells changed.
inline sim::ControllerConfig with_cells(sim::ControllerConfig config,
                                        std::initializer_list<std::pair<uint8_t, uint8_t>> cells) {
    for (auto [address, value] : cells) {
        config.eeprom[address] = value;
    }
    return config;
}

}  // namespace vl::test
