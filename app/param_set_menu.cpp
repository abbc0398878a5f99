/*
 * Moves parameter sets between files and the main form. Saving writes the text held in
 * state.last_read_set, not what the form shows at that moment. Loading goes through
 * load_param_set_file, which parses the file, compares its family with the controller read last
 * and then fills the form; the first step that refuses ends the load with a box giving its reason.
 */
#include "app/param_set_menu.h"

#include <ctime>
#include <optional>
#include <string>

#include "app/kept_sets.h"
#include "app/param_set_file.h"
#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "controller/settings_file.h"
#include "core/message_box.h"
#include "params/param_set.h"
#include "params/param_set_form.h"

namespace vl {
namespace {

// The set choosers open in the user's documents, with the kept sets one click away.
FileChoice set_choice(const ProgramState& state, std::string_view title) {
    FileChoice choice{std::string(title), std::string(kSetFilterLabel),
                      std::string(kSetFilterPattern)};
    choice.start = ChooserStart::Documents;
    if (!state.sets_directory.empty()) {
        choice.places.push_back(state.sets_directory);
    }
    return choice;
}

// The set's box: what failed (not saved, not loaded) and why.
void refuse_set(ProgramState& state, DialogWindow& main_window, Failure kind, std::string_view lead,
                const std::string& reason) {
    refuse_in(state, main_window, kind, std::string(lead) + reason, kCaptionSetError);
}

}  // namespace

void save_param_set(ProgramState& state, DialogWindow& main_window) {
    // An empty text means there are no read values to save; testing it first spares the user a
    // file chooser that could lead to nothing.
    if (state.last_read_set.empty()) {
        refuse(state, Failure::ValuesNotRead, kValuesNotRead, kCaptionValuesNotRead);
        return;
    }
    FileChoice choice = set_choice(state, kSaveSetTitle);
    choice.suggested_name = suggested_set_name(state.identity.version_text, std::time(nullptr));
    const std::optional<std::string> path = state.desktop.choose_save_file(&main_window, choice);
    // Cancelling the chooser is no failure, so the outcome is left untouched.
    if (!path) {
        return;
    }
    std::string error;
    if (!save_param_set_file(*path, state.last_read_set, error)) {
        refuse_set(state, main_window, Failure::NotSaved, kSetNotSaved, error);
    }
}

void load_param_set(ProgramState& state, DialogWindow& main_window) {
    const std::optional<std::string> path =
        state.desktop.choose_file(&main_window, set_choice(state, kLoadSetTitle));
    if (path) {
        // The result can be dropped because a refusal has already been shown and recorded by then.
        static_cast<void>(load_param_set_file(state, main_window, *path));
    }
}

bool load_param_set_file(ProgramState& state, DialogWindow& main_window, const std::string& path) {
    // The missing flag is not looked at: an absent file and one that is no set both arrive as a
    // SetRefusal and end in the same box.
    const auto parsed = read_param_set_file(path).result;
    if (const SetRefusal* refusal = std::get_if<SetRefusal>(&parsed)) {
        refuse_set(state, main_window, Failure::FileRefused, kSetNotLoaded, refusal->text());
        return false;
    }
    const ParamSet& set = std::get<ParamSet>(parsed);
    std::optional<SetRefusal> refusal;
    // Before any Read there is no controller to compare with; Schreiben asks for a Read anyway.
    if (values_read(state.identity.version_word)) {
        refusal = check_set_family(set, state.identity.version_word, false);
    }
    // The form is touched only after the family check has passed, and it can still refuse the set
    // itself.
    if (!refusal) {
        refusal = show_param_set(state, main_window, set);
    }
    if (refusal) {
        refuse_set(state, main_window, Failure::FileRefused, kSetNotLoaded, refusal->text());
        return false;
    }
    // Reached only when the form took the set, so a refused file leaves the earlier name standing.
    state.loaded_set_name = bare_file_name(path);
    main_window.repaint();
    return true;
}

}  // namespace vl
