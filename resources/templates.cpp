// Lookups over the template tables and the entries of the main form's lists.

#include "resources/templates.h"

#include <array>

#include "resources/ids.h"
#include "resources/template_tables.h"
#include "resources/texts.h"

namespace vl {
namespace {

// Timing list 1140: codes 1, 2, 4, 8, 16, 64 by position; the entries end with the degree sign.
constexpr auto kTimingEntries = std::to_array<std::string_view>({
    " 0°",
    " 7,5°",
    "15,0°",
    "22,5°",
    "30,0°",
    "auto",
});

// Brake list 1146: codes 4, 1, 2, 3 by position.
constexpr auto kBrakeEntries = std::to_array<TextId>(
    {TextId::TplBrakeOff, TextId::TplBrakeHard, TextId::TplBrakeMedium, TextId::TplBrakeSoft});

// The result has the length and order of ids, so a list position means the same in each language.
// The views point at the catalogue's literals, so they stay valid for the whole run.
template <std::size_t N>
std::array<std::string_view, N> entries_in(Language language, const std::array<TextId, N>& ids) {
    std::array<std::string_view, N> texts;
    for (std::size_t i = 0; i < N; ++i) {
        texts[i] = text_in(language, ids[i]);
    }
    return texts;
}

}  // namespace

const DialogTemplate* find_dialog_template(int dialog_id) {
    switch (dialog_id) {
        case ids::kMainDialog:
            return &tables::main_dialog();
        case ids::kLockDialog:
            return &tables::lock_dialog();
        case ids::kGovernorDialog:
            return &tables::governor_dialog();
        case ids::kSpeedDialog:
            return &tables::speed_dialog();
        case ids::kPortAssignDialog:
            return &tables::port_assign_dialog();
        case ids::kKeptSetsDialog:
            return &tables::kept_sets_dialog();
        case ids::kLanguageDialog:
            return &tables::language_dialog();
        default:
            return nullptr;
    }
}

std::span<const int> dialog_template_ids() {
    // Static, because the returned span only refers to the array; a plain local would be gone once
    // the function returns.
    static constexpr int kIds[] = {
        ids::kMainDialog,       ids::kLockDialog,     ids::kGovernorDialog, ids::kSpeedDialog,
        ids::kPortAssignDialog, ids::kKeptSetsDialog, ids::kLanguageDialog};
    return kIds;
}

const MenuTemplate* find_menu_template(int menu_id) {
    return menu_id == ids::kMainMenu ? &tables::main_menu() : nullptr;
}

// Scans in template order and returns the first match, so a repeated id hides the later controls.
// The pointer leads into the storage that dialog.controls views.
const ControlTemplate* find_control(const DialogTemplate& dialog, int id) {
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

const MenuItemTemplate* find_menu_item(const MenuTemplate& menu, int command) {
    for (const MenuEntryTemplate& entry : menu.entries) {
        for (const MenuItemTemplate& item : entry.items) {
            if (item.command == command) {
                return &item;
            }
        }
    }
    return nullptr;
}

std::string_view german_label(const DialogTemplate& dialog, const ControlTemplate& control) {
    if (control.buddy == kNoBuddy) {
        return control.german;
    }
    // Only one step is taken: the buddy's own caption counts, even if that control names a buddy
    // itself. A buddy number absent from the template gives an empty text. Since 0 means no buddy,
    // a label with id 0 cannot name a field.
    const ControlTemplate* buddy = find_control(dialog, control.buddy);
    return buddy != nullptr ? buddy->german : std::string_view{};
}

std::string_view english_label(const DialogTemplate& dialog, const ControlTemplate& control) {
    if (control.buddy == kNoBuddy) {
        return control.english;
    }
    const ControlTemplate* buddy = find_control(dialog, control.buddy);
    return buddy != nullptr ? buddy->english : std::string_view{};
}

std::string_view shown_label(const DialogTemplate& dialog, const ControlTemplate& control) {
    // Both labels are resolved first, so an empty English label falls back to the German one for
    // buddy captions too.
    return in_current_language(german_label(dialog, control), english_label(dialog, control));
}

// Takes the control's own caption and ignores the buddy: an edit without a caption gives an empty
// text here, while shown_label gives the name of its label.
std::string_view shown_text(const ControlTemplate& control) {
    return in_current_language(control.german, control.english);
}

std::string_view shown_text(const MenuItemTemplate& item) {
    return in_current_language(item.german, item.english);
}

std::string_view shown_text(const MenuEntryTemplate& entry) {
    return in_current_language(entry.german, entry.english);
}

std::string_view shown_caption(const DialogTemplate& dialog) {
    return in_current_language(dialog.caption, dialog.english_caption);
}

int enter_command(const DialogTemplate& dialog) {
    // A command set in the template wins over any default button.
    if (dialog.enter_command != 0) {
        return dialog.enter_command;
    }
    for (const ControlTemplate& control : dialog.controls) {
        if (control.kind == ControlKind::DefaultButton) {
            return control.id;
        }
    }
    return ids::kOk;
}

bool sends_command(ControlKind kind) {
    switch (kind) {
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::AutoRadio:
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            return true;
        default:
            return false;
    }
}

bool is_edit_kind(ControlKind kind) {
    return kind == ControlKind::Edit || kind == ControlKind::NumberEdit ||
           kind == ControlKind::ReadOnlyEdit;
}

bool is_checkable_kind(ControlKind kind) {
    return kind == ControlKind::Check || kind == ControlKind::Radio ||
           kind == ControlKind::AutoRadio;
}

std::span<const ControlTemplate> radio_group_at(const DialogTemplate& dialog, std::size_t at) {
    const auto& controls = dialog.controls;
    // The range test must come first, since it guards the access to controls[at].
    if (at >= controls.size() || controls[at].kind != ControlKind::AutoRadio) {
        return {};
    }
    std::size_t first = at;
    // Walks back until first is the control that starts the group, or the one before it is no auto
    // radio. The flag is tested on the control already included, so the starter belongs to the
    // run. With auto radios at 3 to 6 and groups starting at 3 and 5, at = 6 stops at first = 5.
    while (first > 0 && !controls[first].start.starts_group &&
           controls[first - 1].kind == ControlKind::AutoRadio) {
        --first;
    }
    std::size_t end = at + 1;
    // Here the flag is tested on the next candidate, because a starter ahead belongs to the
    // following group. In the same example, at = 4 gives first = 3 and end = 5, thus the two
    // radios 3 and 4. end is one past the last member.
    while (end < controls.size() && controls[end].kind == ControlKind::AutoRadio &&
           !controls[end].start.starts_group) {
        ++end;
    }
    return controls.subspan(first, end - first);
}

std::span<const std::string_view> timing_list_entries() {
    return kTimingEntries;
}
std::span<const std::string_view> brake_list_entries() {
    // Built on the first call and kept, so the returned span stays valid. The language is fixed,
    // so a later change of the run's language cannot make it stale.
    static const auto kGerman = entries_in(Language::German, kBrakeEntries);
    return kGerman;
}

std::span<const std::string_view> shown_timing_list_entries() {
    return kTimingEntries;
}
std::span<const std::string_view> shown_brake_list_entries() {
    // Built on the first call in either language. Only the choice below depends on the current
    // language, and it is made anew on each call, so spans handed out earlier keep their language.
    static const auto kEnglish = entries_in(Language::English, kBrakeEntries);
    return current_language() == Language::English ? std::span<const std::string_view>(kEnglish)
                                                   : brake_list_entries();
}

}  // namespace vl
