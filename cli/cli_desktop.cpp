#include "cli/cli_desktop.h"

#include <algorithm>
#include <utility>

#include "resources/ids.h"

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
    // Recorded as well: the exit status is found from the boxes a command showed. Nothing is
    // queued, so the record answers OK; the command line's answer is given below.
    static_cast<void>(ScriptedDesktop::message_box(owner, text, caption, buttons));
    if (data_caption_.empty() || caption != data_caption_) {
        err_ << box_line(caption, text) << '\n';
    }
    if (buttons == MessageButtons::OkCancel && !confirmed_) {
        ++declined_;
        return MessageResult::Cancel;
    }
    return MessageResult::Ok;
}

void CliDesktop::detailed_message_box(DialogWindow* owner, const std::string& text,
                                      const std::string& caption, const std::string& detail) {
    ScriptedDesktop::detailed_message_box(owner, text, caption, detail);
    err_ << box_line(caption, text) << '\n';
    std::size_t start = 0;
    while (start < detail.size()) {
        const std::size_t end = std::min(detail.find('\n', start), detail.size());
        err_ << "  " << detail.substr(start, end - start) << '\n';
        start = end + 1;
    }
}

}  // namespace vl::cli
