#pragma once
// A Desktop for tests: records every message box, beep, opened address and event dispatch,
// answers message boxes and file choosers from queues, and runs each modal dialog as a
// HeadlessForm driven by a script the test queued for that dialog number.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "headless/headless_form.h"
#include "platform/desktop.h"

namespace vl::headless {

struct RecordedMessage {
    DialogWindow* owner = nullptr;
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    std::string detail;  // the detail part under the text; "" for a plain box
};

class ScriptedDesktop : public Desktop {
  public:
    // What the user does in a dialog once its start-up has run.
    using DialogScript = std::function<void(HeadlessForm&)>;

    // Answers for OK/Cancel boxes, used in order; without one a box answers OK. A box with only
    // an OK button always answers OK and takes no answer from the queue.
    void queue_answer(MessageResult answer) { answers_.push_back(answer); }
    // The script for the next run of dialog `dialog_id`; scripts of one dialog run in order.
    void queue_dialog_script(int dialog_id, DialogScript script);
    // The next file chooser's answer (open or save); without one the chooser is cancelled.
    void queue_file_choice(std::optional<std::string> path) { file_answers_.push_back(path); }
    void set_parallel_port_usable(bool usable) { parallel_port_usable_ = usable; }

    const std::vector<RecordedMessage>& messages() const { return messages_; }
    int beep_count() const { return beeps_; }
    const std::vector<std::string>& opened_urls() const { return urls_; }
    int dispatch_count() const { return dispatches_; }
    const std::vector<FileChoice>& file_choices() const { return file_choices_; }
    const std::vector<FileChoice>& save_choices() const { return save_choices_; }
    // The dialog numbers run so far, in order.
    const std::vector<int>& dialogs_run() const { return dialogs_run_; }

    // Desktop
    MessageResult message_box(DialogWindow* owner, const std::string& text,
                              const std::string& caption, MessageButtons buttons) override;
    void detailed_message_box(DialogWindow* owner, const std::string& text,
                              const std::string& caption, const std::string& detail) override;
    // Recorded as message_box records an OK/Cancel box, with its detail; answered from the queue.
    MessageResult detailed_question_box(DialogWindow* owner, const std::string& text,
                                        const std::string& caption,
                                        const std::string& detail) override;
    void beep() override { ++beeps_; }
    // Builds the form, runs on_init, then the queued script; a dialog the script leaves open is
    // closed as the Escape key would (command 2; if the handler ignores it, result 2). -1 for a
    // dialog number without a template.
    int run_dialog(int dialog_id, DialogWindow* owner, DialogHandler& handler) override;
    std::optional<std::string> choose_file(DialogWindow* owner, const FileChoice& choice) override;
    std::optional<std::string> choose_save_file(DialogWindow* owner,
                                                const FileChoice& choice) override;
    void open_url(const std::string& url) override { urls_.push_back(url); }
    void dispatch_pending_events() override { ++dispatches_; }
    bool parallel_port_usable() const override { return parallel_port_usable_; }

  private:
    std::optional<std::string> next_file_answer();

    std::deque<MessageResult> answers_;
    std::map<int, std::deque<DialogScript>> scripts_;
    std::deque<std::optional<std::string>> file_answers_;
    bool parallel_port_usable_ = false;

    std::vector<RecordedMessage> messages_;
    int beeps_ = 0;
    std::vector<std::string> urls_;
    int dispatches_ = 0;
    std::vector<FileChoice> file_choices_;
    std::vector<FileChoice> save_choices_;
    std::vector<int> dialogs_run_;
};

}  // namespace vl::headless
