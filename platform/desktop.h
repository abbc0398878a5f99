#pragma once
// The desktop services the program calls on: message boxes, the beep, modal dialogs, the file
// chooser, the browser, event dispatch and the facts about the platform it runs on.

#include <optional>
#include <string>
#include <vector>

namespace vl {

class DialogWindow;
class DialogHandler;

enum class MessageButtons { Ok, OkCancel };
enum class MessageResult { Ok, Cancel };

// Where a chooser opens: where the desktop chooses (the current directory, as the update's
// chooser always has), or the user's documents (the home directory where there are none).
enum class ChooserStart { DesktopDefault, Documents };

struct FileChoice {
    std::string title;           // caption of the chooser
    std::string filter_label;    // what the filter entry shows, "*.upd"
    std::string filter_pattern;  // the pattern it applies, "*.upd"; a save chooser adds its
                                 // extension to a name typed without one
    ChooserStart start = ChooserStart::DesktopDefault;
    std::string suggested_name{};       // the name a save chooser offers; "" for none
    std::vector<std::string> places{};  // folders one click away beside the desktop's usual ones
};

class Desktop {
  public:
    virtual ~Desktop() = default;

    // A modal message box; owner nullptr means a box of its own, owned by no window.
    virtual MessageResult message_box(DialogWindow* owner, const std::string& text,
                                      const std::string& caption, MessageButtons buttons) = 0;
    // An OK box as message_box shows it, with a detail part under the text: why it failed and
    // what to do. A desktop without a place for it shows the text alone.
    virtual void detailed_message_box(DialogWindow* owner, const std::string& text,
                                      const std::string& caption, const std::string& detail) {
        static_cast<void>(detail);
        message_box(owner, text, caption, MessageButtons::Ok);
    }
    // An OK/Cancel box as message_box shows it, with a detail part under the question: what it
    // is about and what to mind. A desktop without a place for it asks the question alone.
    virtual MessageResult detailed_question_box(DialogWindow* owner, const std::string& text,
                                                const std::string& caption,
                                                const std::string& detail) {
        static_cast<void>(detail);
        return message_box(owner, text, caption, MessageButtons::OkCancel);
    }
    // The default ("OK") system beep.
    virtual void beep() = 0;
    // Builds dialog template dialog_id, runs it modally over owner (nullptr: no owner) with
    // handler, and returns the result given to DialogWindow::end_dialog.
    virtual int run_dialog(int dialog_id, DialogWindow* owner, DialogHandler& handler) = 0;
    // The open-file chooser; the full path of the chosen file, or nothing when cancelled.
    virtual std::optional<std::string> choose_file(DialogWindow* owner,
                                                   const FileChoice& choice) = 0;
    // The save-file chooser: the full path of the file to write, or nothing when cancelled. The
    // chooser itself asks before an existing file is chosen. A desktop without one offers
    // nothing to choose, as if cancelled.
    virtual std::optional<std::string> choose_save_file(DialogWindow* owner,
                                                        const FileChoice& choice) {
        static_cast<void>(owner);
        static_cast<void>(choice);
        return std::nullopt;
    }
    // Opens an address with the desktop's default handler; failures are not reported.
    virtual void open_url(const std::string& url) = 0;
    // Handles every window event that is pending, then returns.
    virtual void dispatch_pending_events() = 0;

    // True when the platform offers the old parallel-port access (never on Linux).
    virtual bool parallel_port_usable() const = 0;
};

}  // namespace vl
