// The scripted desktop: queues in, records out.

#include "headless/scripted_desktop.h"

#include <utility>

#include "resources/ids.h"

namespace vl::headless {

// The queue for a dialog number comes into being with its first script. The number is not checked
// here, so a script for a dialog that is never run simply stays queued.
void ScriptedDesktop::queue_dialog_script(int dialog_id, DialogScript script) {
    scripts_[dialog_id].push_back(std::move(script));
}

MessageResult ScriptedDesktop::message_box(DialogWindow* owner, const std::string& text,
                                           const std::string& caption, MessageButtons buttons) {
    // Recorded before the answer is chosen, on every path; detailed_question_box needs this entry
    // to be the last one.
    messages_.push_back(RecordedMessage{
        .owner = owner, .text = text, .caption = caption, .buttons = buttons, .detail = {}});
    if (buttons == MessageButtons::Ok || answers_.empty()) {
        return MessageResult::Ok;
    }
    MessageResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

MessageResult ScriptedDesktop::detailed_question_box(DialogWindow* owner, const std::string& text,
                                                     const std::string& caption,
                                                     const std::string& detail) {
    const MessageResult answer = message_box(owner, text, caption, MessageButtons::OkCancel);
    // The entry message_box has just pushed, so back() is valid here and belongs to this question.
    messages_.back().detail = detail;
    return answer;
}

void ScriptedDesktop::detailed_message_box(DialogWindow* owner, const std::string& text,
                                           const std::string& caption, const std::string& detail) {
    messages_.push_back(RecordedMessage{.owner = owner,
                                        .text = text,
                                        .caption = caption,
                                        .buttons = MessageButtons::Ok,
                                        .detail = detail});
}

int ScriptedDesktop::run_dialog(int dialog_id, DialogWindow* /*owner*/, DialogHandler& handler) {
    // Noted before the validity check, so a number that returns -1 is listed too.
    dialogs_run_.push_back(dialog_id);
    HeadlessForm form(dialog_id, &handler);
    if (!form.valid()) {
        return -1;
    }
    form.init();
    // If init already ended the dialog, its script stays queued for the next run of the same
    // number.
    if (!form.ended()) {
        auto it = scripts_.find(dialog_id);
        if (it != scripts_.end() && !it->second.empty()) {
            // Taken off the queue before it is called, so a script that runs the same dialog again
            // gets the next script, not itself.
            DialogScript script = std::move(it->second.front());
            it->second.pop_front();
            script(form);
        }
    }
    if (!form.ended()) {
        form.press_escape();
    }
    if (!form.ended()) {
        form.end_dialog(ids::kCancel);
    }
    return form.end_result();
}

std::optional<std::string> ScriptedDesktop::choose_file(DialogWindow* /*owner*/,
                                                        const FileChoice& choice) {
    file_choices_.push_back(choice);
    return next_file_answer();
}

std::optional<std::string> ScriptedDesktop::choose_save_file(DialogWindow* /*owner*/,
                                                             const FileChoice& choice) {
    save_choices_.push_back(choice);
    return next_file_answer();
}

// Open and save choosers draw on this one queue, so answers must be queued in the order the
// choosers will appear. A queued nullopt cancels one chooser and is used up: after nullopt and
// "a.hex", the first chooser is cancelled and the second gets "a.hex".
std::optional<std::string> ScriptedDesktop::next_file_answer() {
    if (file_answers_.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(file_answers_.front());
    file_answers_.pop_front();
    return answer;
}

}  // namespace vl::headless
