#pragma once
// Records of events as text one event a line, so that a test whose record differs from the
// one it expects prints the difference line by line.

#include <initializer_list>
#include <string>
#include <string_view>

namespace vl::test {

// {"open COM1", "read 3"} -> "open COM1\nread 3\n".
inline std::string lines(std::initializer_list<std::string_view> events) {
    std::string text;
    for (std::string_view event : events) {
        text.append(event);
        text += '\n';
    }
    return text;
}

// "DTR1 RTS0 TX:D0" -> "DTR1\nRTS0\nTX:D0\n": for records whose events hold no blank, as the
// simulator's line trace text.
inline std::string one_event_a_line(std::string_view blank_separated) {
    std::string text;
    std::size_t from = 0;
    while (from < blank_separated.size()) {
        std::size_t end = blank_separated.find(' ', from);
        if (end == std::string_view::npos) {
            end = blank_separated.size();
        }
        if (end > from) {
            text.append(blank_separated.substr(from, end - from));
            text += '\n';
        }
        from = end + 1;
    }
    return text;
}

}  // namespace vl::test
