/*
 * Turns command records into text, one line per command: the link, the kind, the operands as hex
 * bytes and, if there is one, the result after an arrow. The log formatter runs the single-record
 * formatter over the records in their stored order, so both give the same wording.
 */
#include "sim/command_log.h"

#include <cstdio>

namespace vl::sim {
namespace {

const char* kind_name(CommandKind kind) {
    switch (kind) {
        case CommandKind::Probe:
            return "probe";
        case CommandKind::Read:
            return "read";
        case CommandKind::Write:
            return "write";
        case CommandKind::Select:
            return "select";
        case CommandKind::Load:
            return "load";
        case CommandKind::Program:
            return "program";
        case CommandKind::Wake:
            return "wake";
        case CommandKind::Connect:
            return "connect";
        case CommandKind::Lost:
            return "lost";
        case CommandKind::Garbage:
            return "garbage";
        case CommandKind::Aborted:
            return "aborted";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

std::string hex_byte(uint8_t byte) {
    // Two digits and the terminator need three characters; a byte is at most FF, so the text is
    // never cut.
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(byte));
    return text;
}

}  // namespace

std::string format_command(const CommandRecord& record) {
    std::string text = record.link == CommandLink::Spi ? "spi " : "uart ";
    text += kind_name(record.kind);
    for (uint8_t operand : record.operands) {
        text += ' ' + hex_byte(operand);
    }
    // Tests whether a result is present, not its value: a result of 0 still prints as " -> 00".
    if (record.result) {
        text += " -> " + hex_byte(*record.result);
    }
    return text;
}

std::string format_command_log(const CommandLog& log) {
    std::string text;
    for (const auto& record : log) {
        text += format_command(record);
        text += '\n';
    }
    return text;
}

}  // namespace vl::sim
