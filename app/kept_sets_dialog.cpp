#include "app/kept_sets_dialog.h"

#include <algorithm>

#include "app/param_set_menu.h"
#include "core/filled_text.h"
#include "params/param_set_form.h"
#include "resources/ids.h"

namespace vl {
namespace {

using namespace kept_sets_texts;

// The lines the differences field has room for.
constexpr std::size_t kDifferenceLines = 11;
constexpr std::string_view kEntrySeparator = "  –  ";
// "20261230-083716": the date and time a kept set's name starts with.
constexpr std::size_t kStampLength = 15;

bool digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "30.12.2026 08:37:16" from a name "20261230-083716-..."; the name itself when it has no stamp.
std::string when_kept(const std::string& name) {
    const std::string_view stamp = std::string_view(name).substr(0, kStampLength);
    if (stamp.size() != kStampLength || stamp[8] != '-' || !digits(stamp.substr(0, 8)) ||
        !digits(stamp.substr(9))) {
        return name;
    }
    return std::string(stamp.substr(6, 2)) + "." + std::string(stamp.substr(4, 2)) + "." +
           std::string(stamp.substr(0, 4)) + " " + std::string(stamp.substr(9, 2)) + ":" +
           std::string(stamp.substr(11, 2)) + ":" + std::string(stamp.substr(13, 2));
}

std::vector<SetDifference> differences(const KeptSet& kept, const ParamSet& form) {
    return compare_param_sets(kept.set, form);
}

std::string difference_count(std::size_t count) {
    if (count == 0) {
        return std::string(kSameAsForm);
    }
    return count == 1 ? std::string(kOneDifference)
                      : filled_text(kDifferences, {{"n", std::to_string(count)}});
}

// The form as a set to compare with: its values as they show. The exact pulse words are no part
// of it, since the form shows only the two decimals of them.
ParamSet form_values(const ProgramState& state, const DialogWindow& main_window) {
    ParamSet form = param_set_from_form(state, main_window);
    form.pulse_words.reset();
    return form;
}

class KeptSetsDialog : public DialogHandler {
  public:
    KeptSetsDialog(ProgramState& state, DialogWindow& main_window)
        : state_(state), main_window_(main_window) {}

    void on_init(DialogWindow& dialog) override {
        sets_ = list_kept_sets(state_.sets_directory);
        std::reverse(sets_.begin(), sets_.end());  // newest first
        const ParamSet form = form_values(state_, main_window_);
        for (const KeptSet& kept : sets_) {
            dialog.add_list_entry(ids::kKeptSetList, kept_set_entry(kept, form));
        }
        const bool any = !sets_.empty();
        dialog.set_enabled(ids::kKeptSetList, any);
        dialog.set_enabled(ids::kKeptCompareButton, any);
        dialog.set_enabled(ids::kKeptLoadButton, any);
        dialog.set_enabled(ids::kKeptFolderButton, !state_.sets_directory.empty() && any);
        if (any) {
            dialog.set_list_selection(ids::kKeptSetList, 0);
        }
        show_differences(dialog);
    }

    void on_command(DialogWindow& dialog, int command) override {
        switch (command) {
            case ids::kKeptCompareButton:
                show_differences(dialog);
                break;
            case ids::kKeptLoadButton:
                if (const KeptSet* kept = selected(dialog);
                    kept != nullptr && load_param_set_file(state_, main_window_, kept->path)) {
                    dialog.end_dialog(ids::kOk);
                }
                break;
            case ids::kKeptFolderButton:
                state_.desktop.open_url("file://" + state_.sets_directory);
                break;
            case ids::kOk:
            case ids::kCancel:
                dialog.end_dialog(command);
                break;
            default:
                break;
        }
    }

  private:
    const KeptSet* selected(const DialogWindow& dialog) const {
        const int at = dialog.list_selection(ids::kKeptSetList);
        return at >= 0 && static_cast<std::size_t>(at) < sets_.size()
                   ? &sets_[static_cast<std::size_t>(at)]
                   : nullptr;
    }

    void show_differences(DialogWindow& dialog) {
        const KeptSet* kept = selected(dialog);
        dialog.set_item_text(
            ids::kKeptSetDifferences,
            kept != nullptr
                ? kept_set_differences(*kept, form_values(state_, main_window_), kDifferenceLines)
            : sets_.empty() ? std::string(kNoSets)
                            : std::string());
    }

    ProgramState& state_;
    DialogWindow& main_window_;
    std::vector<KeptSet> sets_;  // newest first, as the list shows them
};

}  // namespace

std::string kept_set_entry(const KeptSet& kept, const ParamSet& form) {
    std::string entry = when_kept(kept.name);
    if (!kept.readable) {
        return entry + std::string(kEntrySeparator) + std::string(kNotReadable);
    }
    entry += "  " + kept.source.version_text;
    return entry + std::string(kEntrySeparator) + difference_count(differences(kept, form).size());
}

std::string kept_set_differences(const KeptSet& kept, const ParamSet& form, std::size_t max_lines) {
    if (!kept.readable) {
        return std::string(kNotReadable) + ": " + kept.refusal;
    }
    const std::vector<SetDifference> found = differences(kept, form);
    if (found.empty()) {
        return std::string(kNoDifferences);
    }
    // With more than fit, the last line says how many are left out.
    const std::size_t shown = found.size() <= max_lines ? found.size() : max_lines - 1;
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        text += (i == 0 ? "" : "\n") + filled_text(kDifferenceLine, {{"field", found[i].field},
                                                                     {"kept", found[i].expected},
                                                                     {"form", found[i].actual}});
    }
    if (shown < found.size()) {
        text += "\n" + filled_text(kMoreDifferences, {{"n", std::to_string(found.size() - shown)}});
    }
    return text;
}

void open_kept_sets(ProgramState& state, DialogWindow& main_window) {
    KeptSetsDialog handler(state, main_window);
    state.desktop.run_dialog(ids::kKeptSetsDialog, &main_window, handler);
}

}  // namespace vl
