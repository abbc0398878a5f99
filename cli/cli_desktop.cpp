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

namespace {

class ObservedForm : public headless::HeadlessForm {
  public:
    ObservedForm(int dialog_id, DialogHandler* handler, const CliDesktop::DialogObserver& observer)
        : HeadlessForm(dialog_id, handler), observer_(observer) {}
    void repaint() override {
        HeadlessForm::repaint();
        observer_(*this);
    }

  private:
    const CliDesktop::DialogObserver& observer_;
};

}  // namespace

int CliDesktop::run_dialog(int dialog_id, DialogWindow* owner, DialogHandler& handler) {
    if (!observer_) {
        return ScriptedDesktop::run_dialog(dialog_id, owner, handler);
    }
    const DialogObserver observer = std::exchange(observer_, nullptr);
    const DialogScript script = std::exchange(observed_script_, nullptr);
    ObservedForm form(dialog_id, &handler, observer);
    if (!form.valid()) {
        return -1;
    }
    form.init();
    if (!form.ended() && script) {
        script(form);
    }
    // Closed as a user closes it, as the scripted desktop does.
    if (!form.ended()) {
        form.press_escape();
    }
    if (!form.ended()) {
        form.end_dialog(ids::kCancel);
    }
    return form.end_result();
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
