#include "app/language_dialog.h"

#include "app/language_setting.h"
#include "core/filled_text.h"
#include "core/message_box.h"
#include "resources/ids.h"
#include "resources/texts.h"

namespace vl {
namespace {

class LanguageDialog : public DialogHandler {
  public:
    explicit LanguageDialog(Language shown) : chosen_(shown) {}

    void on_init(DialogWindow& dialog) override {
        dialog.set_checked(ids::kLanguageGerman, chosen_ == Language::German);
        dialog.set_checked(ids::kLanguageEnglish, chosen_ == Language::English);
    }

    void on_command(DialogWindow& dialog, int command) override {
        if (command == ids::kOk) {
            chosen_ =
                dialog.is_checked(ids::kLanguageEnglish) ? Language::English : Language::German;
            dialog.end_dialog(ids::kOk);
        } else if (command == ids::kCancel) {
            dialog.end_dialog(ids::kCancel);
        }
    }

    Language chosen() const { return chosen_; }

  private:
    Language chosen_;
};

}  // namespace

void open_language_choice(ProgramState& state, DialogWindow& main_window) {
    LanguageDialog dialog(saved_language().value_or(current_language()));
    if (state.desktop.run_dialog(ids::kLanguageDialog, &main_window, dialog) != ids::kOk) {
        return;
    }
    const Language chosen = dialog.chosen();
    std::string why;
    if (!save_language(chosen, why)) {
        show_box(state, &main_window,
                 filled_text(text(TextId::LanguageNotSaved), {{"reason", why}}),
                 text(TextId::LanguageCaption));
        return;
    }
    // The windows of this run keep their language; the box speaks the one chosen, which is the
    // one its reader asked for.
    if (chosen != current_language()) {
        show_box(state, &main_window, text_in(chosen, TextId::LanguageNextStart),
                 text(TextId::LanguageCaption));
    }
}

}  // namespace vl
