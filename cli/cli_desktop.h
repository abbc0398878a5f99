#pragma once
// The desktop of the command line: no window opens and nobody is asked. A message box is one
// line on the error output, "caption: text", with the program's texts as they are; a question
// is answered by the command line (--yes), a dialog by the script of the command that opens it.

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "headless/scripted_desktop.h"

namespace vl::cli {

class CliDesktop : public headless::ScriptedDesktop {
  public:
    explicit CliDesktop(std::ostream& err) : err_(err) {}

    // An OK/Cancel question is answered OK only when the command line said yes; then it is not
    // shown.
    void set_confirmed(bool confirmed) { confirmed_ = confirmed; }
    // Box lines in colour (for a terminal): refusals and failures red, warnings yellow.
    void set_colour(bool colour) { colour_ = colour; }
    // How many questions were answered Cancel.
    int questions_declined() const { return declined_; }
    // Boxes with this caption carry a command's result: recorded, not shown on the error output.
    void set_data_caption(std::string caption) { data_caption_ = std::move(caption); }
    const std::string& data_caption() const { return data_caption_; }

    MessageResult message_box(DialogWindow* owner, const std::string& text,
                              const std::string& caption, MessageButtons buttons) override;
    // The box's line, then its detail (why, and what to do) indented beneath it.
    void detailed_message_box(DialogWindow* owner, const std::string& text,
                              const std::string& caption, const std::string& detail) override;

  private:
    void show_line(const std::string& caption, const std::string& text);

    std::ostream& err_;
    bool confirmed_ = false;
    bool colour_ = false;
    int declined_ = 0;
    std::string data_caption_;
};

// "caption: text" on one line: line breaks inside the text become blanks, trailing ones go; a
// box without caption shows its text alone, and a caption that ends in ":" takes no second one.
std::string box_line(const std::string& caption, const std::string& text);

}  // namespace vl::cli
