#pragma once
// The firmware's SPI command decoder: the device probe and the five commands, byte by byte,
// with the time the firmware needs after each byte before it can take the next one.

#include <cstdint>

#include "sim/spi_shift_engine.h"

namespace vl::sim {

class SimController;

class SpiFirmware {
  public:
    explicit SpiFirmware(SimController& controller) : controller_(controller) {}

    // Back to the idle state, as after a reset.
    void reset() { state_ = State::Idle; }
    SpiReply on_byte(uint8_t byte, uint64_t at_ns);
    SpiReply on_lost(uint8_t byte, uint64_t at_ns);

  private:
    enum class State : uint8_t {
        Idle,
        ReadAddress,
        WriteAddress,
        WriteValue,
        SelectPage,
        LoadOffset,
        LoadData,
        ProgramKey,
        ProgramConfirm,
    };

    SpiReply on_command(uint8_t byte, uint64_t at_ns);
    SpiReply next(State state, uint8_t answer, uint64_t ready_after_ns);

    SimController& controller_;
    State state_ = State::Idle;
    uint8_t address_ = 0;
    uint8_t offset_ = 0;
};

}  // namespace vl::sim
