#pragma once
// The firmware's UART side: the connect handshake in one of its three behaviours and the five
// commands, each answered with a fixed-length reply once its last byte is in.

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/command_log.h"

namespace vl::sim {

class SimController;

class UartFirmware {
  public:
    explicit UartFirmware(SimController& controller) : controller_(controller) {}

    void reset();
    // A byte that reached the firmware's receiver at at_ns; intact is false when it was sent
    // at another baud rate or framing and arrives as garbage.
    void on_byte(uint8_t byte, bool intact, uint64_t at_ns);

  private:
    // What a complete command did: its log entry, its result byte (if any) and the time the
    // firmware is busy with it before it replies.
    struct Outcome {
        CommandKind kind;
        std::vector<uint8_t> operands;
        std::optional<uint8_t> result;
        uint64_t busy_ns;
    };

    void on_handshake(uint8_t byte, uint64_t at_ns);
    void on_command_byte(uint8_t byte, uint64_t at_ns);
    void finish_command(uint64_t at_ns);
    Outcome execute(const std::vector<uint8_t>& bytes);
    void drop_unfinished(uint64_t at_ns);

    SimController& controller_;
    std::vector<uint8_t> command_;
    uint64_t last_byte_ns_ = 0;
    std::optional<uint8_t> previous_;
};

}  // namespace vl::sim
