#pragma once
// What the tests read of the boxes a scripted desktop recorded: their texts, or every box as
// "caption: text" one a line, so that a mismatch prints as a diff.

#include <string>
#include <string_view>
#include <vector>

#include "headless/scripted_desktop.h"

namespace vl::test {

// The text of every box, in order.
inline std::vector<std::string> message_texts(const headless::ScriptedDesktop& desktop) {
    std::vector<std::string> texts;
    for (const auto& message : desktop.messages()) {
        texts.push_back(message.text);
    }
    return texts;
}

// Every box as "caption: text" and end (a box text may end in line feeds of its own, which an
// end of "|\n" shows); with main_window given, "(main)" after the caption of a box it owns.
inline std::string box_lines(const headless::ScriptedDesktop& desktop, std::string_view end = "\n",
                             const DialogWindow* main_window = nullptr) {
    std::string text;
    for (const auto& message : desktop.messages()) {
        text += message.caption;
        if (main_window != nullptr && message.owner == main_window) {
            text += " (main)";
        }
        text += ": " + message.text + std::string(end);
    }
    return text;
}

}  // namespace vl::test
