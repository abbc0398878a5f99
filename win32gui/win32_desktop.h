#pragma once
// Desktop services on Win32: message boxes, the beep, the modal dialogs from the templates, the
// common file choosers, the shell's "open", and the message dispatch of a long job that takes
// in the user's input and drops it.

#include <windows.h>

#include "platform/desktop.h"

namespace vl::win32gui {

class Win32Desktop : public Desktop {
  public:
    MessageResult message_box(DialogWindow* owner, const std::string& text,
                              const std::string& caption, MessageButtons buttons) override;
    // A task dialog with the detail as its expanded part where the system has one, else a
    // message box with the detail after a blank line.
    void detailed_message_box(DialogWindow* owner, const std::string& text,
                              const std::string& caption, const std::string& detail) override;
    void beep() override;
    int run_dialog(int dialog_id, DialogWindow* owner, DialogHandler& handler) override;
    std::optional<std::string> choose_file(DialogWindow* owner, const FileChoice& choice) override;
    std::optional<std::string> choose_save_file(DialogWindow* owner,
                                                const FileChoice& choice) override;
    void open_url(const std::string& url) override;
    void dispatch_pending_events() override;
    bool parallel_port_usable() const override;
};

// True for the messages by which the user acts on a window: keys, mouse buttons and wheel,
// touch and pen, and presses on the frame other than on its close box. A job that dispatches
// events drops these, as its window takes no commands until it has ended.
bool is_user_input(const MSG& message);

// The filter entries of a file chooser: the label, and the pattern unless the label already
// shows it ("*.upd" is its own label), as the chooser's pairs of zero-ended texts.
std::wstring chooser_filter(const FileChoice& choice);

}  // namespace vl::win32gui
