// Dialog 1280, "Sprache / Language" under Optionen: German or English for the windows, from the
// next start on. Caption and language names read the same in either language, so that a user
// who reads only one of them finds the way back.

#include <array>

#include "resources/ids.h"
#include "resources/template_tables.h"

namespace vl::tables {
namespace {

using K = ControlKind;

enum : int {
    kChoiceGroup = -1,
};

constexpr auto kControls = std::to_array<ControlTemplate>({
    group_box(kChoiceGroup, "Sprache", "Language", {6, 4, 148, 44}),
    control(ids::kLanguageGerman, K::AutoRadio, "Deutsch", "Deutsch", kChoiceGroup,
            {14, 16, 132, 10}, kStartsGroup),
    control(ids::kLanguageEnglish, K::AutoRadio, "English", "English", kChoiceGroup,
            {14, 30, 132, 10}),
    control(ids::kOk, K::DefaultButton, "OK", "OK", kNoGroup, {30, 56, 58, 16}, kStartsGroup),
    control(ids::kCancel, K::Button, "Abbrechen", "Cancel", kNoGroup, {96, 56, 58, 16}),
});

constexpr DialogTemplate kDialog{
    .id = ids::kLanguageDialog,
    .caption = "Sprache / Language",
    .english_caption = "Sprache / Language",
    .menu_id = 0,
    .width = 160,
    .height = 78,
    .controls = kControls,
};

}  // namespace

const DialogTemplate& language_dialog() {
    return kDialog;
}

}  // namespace vl::tables
