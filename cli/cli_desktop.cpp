#include "cli/cli_desktop.h"

#include <algorithm>
#include <utility>

#include "isp/isp_texts.h"
#include "resources/ids.h"
#include "update/update_messages.h"

namespace vl::cli {

namespace {

enum class Tone { Plain, Warning, Refusal };

// What a box tells, by its caption: a warning or question before something risky, a note, or
// (every other box, also one without a caption) a refusal or a failure.
Tone tone_of(const std::string& caption) {
    if (caption == std::string_view(kConfirmCaption)) {
        return Tone::Warning;
    }
    return caption == std::string_view(isp_text::kCaptionInfo) ? Tone::Plain : Tone::Refusal;
}

// ANSI colours for a terminal: red for refusals and failures, yellow for warnings.
constexpr const char* kRed = "\x1b[31m";
constexpr const char* kYellow = "\x1b[33m";
constexpr const char* kPlain = "\x1b[0m";

}  // namespace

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
    if (caption.empty()) {
        return line;
    }
    // "ERROR:" ends in its own colon already.
    return caption + (caption.ends_with(':') ? " " : ": ") + line;
}

void CliDesktop::show_line(const std::string& caption, const std::string& text) {
    const std::string line = box_line(caption, text);
    const Tone tone = tone_of(caption);
    if (!colour_ || tone == Tone::Plain) {
        err_ << line << '\n';
        return;
    }
    err_ << (tone == Tone::Warning ? kYellow : kRed) << line << kPlain << '\n';
}

MessageResult CliDesktop::message_box(DialogWindow* owner, const std::string& text,
                                      const std::string& caption, MessageButtons buttons) {
    // Recorded as well: the exit status is found from the boxes a command showed. Nothing is
    // queued, so the record answers OK; the command line's answer is given below.
    static_cast<void>(ScriptedDesktop::message_box(owner, text, caption, buttons));
    const bool question = buttons == MessageButtons::OkCancel;
    // A question the command line has answered yes (--yes) needs no showing; one it declines is
    // shown, so that the user learns what was not confirmed.
    const bool answered_yes = question && confirmed_;
    if ((data_caption_.empty() || caption != data_caption_) && !answered_yes) {
        show_line(caption, text);
    }
    if (question && !confirmed_) {
        ++declined_;
        return MessageResult::Cancel;
    }
    return MessageResult::Ok;
}

void CliDesktop::detailed_message_box(DialogWindow* owner, const std::string& text,
                                      const std::string& caption, const std::string& detail) {
    ScriptedDesktop::detailed_message_box(owner, text, caption, detail);
    show_line(caption, text);
    std::size_t start = 0;
    while (start < detail.size()) {
        const std::size_t end = std::min(detail.find('\n', start), detail.size());
        err_ << "  " << detail.substr(start, end - start) << '\n';
        start = end + 1;
    }
}

}  // namespace vl::cli
