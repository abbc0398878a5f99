#pragma once
// The desktop services on Qt: message boxes, the beep, modal dialogs built from the templates,
// the file chooser, the browser and event dispatch.

#include <string>
#include <utility>

#include "platform/desktop.h"

class QWidget;

namespace vl::gui {

class QtDesktop : public Desktop {
  public:
    MessageResult message_box(DialogWindow* owner, const std::string& text,
                              const std::string& caption, MessageButtons buttons) override;
    // The detail stands under the text in the box itself, where it is read without a click.
    void detailed_message_box(DialogWindow* owner, const std::string& text,
                              const std::string& caption, const std::string& detail) override;
    MessageResult detailed_question_box(DialogWindow* owner, const std::string& text,
                                        const std::string& caption,
                                        const std::string& detail) override;
    void beep() override;
    int run_dialog(int dialog_id, DialogWindow* owner, DialogHandler& handler) override;
    std::optional<std::string> choose_file(DialogWindow* owner, const FileChoice& choice) override;
    // Qt's save chooser: asks before an existing file is chosen, and adds the filter's extension
    // to a name typed without one.
    std::optional<std::string> choose_save_file(DialogWindow* owner,
                                                const FileChoice& choice) override;
    void open_url(const std::string& url) override;
    // Paints and handles window events, but takes no clicks or keys: they are dropped, so that
    // a command that dispatches events while it runs is neither interrupted by another command
    // nor followed by one the user gave meanwhile.
    void dispatch_pending_events() override;
    // Linux offers no old-style parallel-port access.
    bool parallel_port_usable() const override { return false; }

    // Added to the caption of every window this desktop runs (" (Simulation)" on the simulated
    // controller), so that the user sees at a glance that no real controller answers.
    void set_caption_suffix(std::string suffix) { caption_suffix_ = std::move(suffix); }

  private:
    std::string caption_suffix_;
};

// The Qt window behind a DialogWindow, nullptr for none (a box of its own).
QWidget* owner_widget(DialogWindow* owner);

}  // namespace vl::gui
