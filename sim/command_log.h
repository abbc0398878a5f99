#pragma once
// What the controller's firmware decoded, command by command, for tests to compare with the
// sequence they expect.

#include <cstddef>
#include <cstdint>
#include <deque>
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

// The records of a run, oldest first. It keeps the latest kCommandLogCapacity records, so that
// a long run (`vlsetup --simulate`, a flood of garbage) cannot grow it without bound; that is
// room for a whole firmware update many times over.
using CommandLog = std::deque<CommandRecord>;
inline constexpr std::size_t kCommandLogCapacity = 100'000;

// "spi read 0C -> 66", "uart write 0D FF -> FF", "spi lost 0C", "uart connect -> D3"
std::string format_command(const CommandRecord& record);
// One command a line, each line ending in '\n'.
std::string format_command_log(const CommandLog& log);

}  // namespace vl::sim
