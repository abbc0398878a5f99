#pragma once
// What the controller's firmware decoded, command by command, for tests to compare with the
// sequence they expect.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl::sim {

enum class CommandLink : uint8_t { Spi, Uart };

enum class CommandKind : uint8_t {
    Probe,    // 0xFE; result = DeviceCode
    Read,     // "U" address; result = the cell
    Write,    // "V" address value; result = the cell read back
    Select,   // "W" page
    Load,     // "Y" offset data
    Program,  // "X" "U" "3"; operand = page selected; result = page number programmed
    Wake,     // 0xD0
    Connect,  // 0xD2; result = 0xD3 when answered
    Lost,     // an SPI byte clocked in before the firmware was ready; operand = the byte
    Garbage,  // a UART byte that did not arrive intact (wrong baud rate or framing)
    Aborted,  // a command dropped half-way (bad program key, unfinished UART command)
};

struct CommandRecord {
    uint64_t time_ns = 0;
    CommandLink link = CommandLink::Spi;
    CommandKind kind = CommandKind::Probe;
    std::vector<uint8_t> operands;
    std::optional<uint8_t> result;
};

// "spi read 0C -> 66", "uart write 0D FF -> FF", "spi lost 0C", "uart connect -> D3"
std::string format_command(const CommandRecord& record);
// One command a line, each line ending in '\n'.
std::string format_command_log(const std::vector<CommandRecord>& log);

}  // namespace vl::sim
