#include "cli/cli_desktop.h"

namespace vl::cli {

std::string box_line(const std::string& caption, const std::string& text) {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return caption.empty() ? line : caption + ": " + line;
}

MessageResult CliDesktop::message_box(DialogWindow* owner, const std::string& text,
                                      const std::string& caption, MessageButtons buttons) {
    // Recorded as well: the exit status is found from the boxes a command showed.
    static_cast<void>(ScriptedDesktop::message_box(owner, text, caption, MessageButtons::Ok));
    err_ << box_line(caption, text) << '\n';
    if (buttons == MessageButtons::OkCancel && !confirmed_) {
        return MessageResult::Cancel;
    }
    return MessageResult::Ok;
}

}  // namespace vl::cli
