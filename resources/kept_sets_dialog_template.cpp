// Dialog 1270, the kept sets: the set of every Read, newest first, its differences against the
// main form, and a way to load it into the form or to see the folder they are kept in.

#include <array>

#include "resources/ids.h"
#include "resources/template_tables.h"

namespace vl::tables {
namespace {

using K = ControlKind;

enum : int {
    kSetsGroup = -1,
    kDifferencesGroup = -2,
    kSetLabel = -101,
};

constexpr auto kControls = std::to_array<ControlTemplate>({
    group_box(kSetsGroup, "Gesicherte Sätze, neueste zuerst", "Kept sets, newest first",
              {6, 4, 348, 36}),
    label(kSetLabel, "Satz", "Set", kSetsGroup, {14, 20, 24, 10}),
    field(ids::kKeptSetList, K::List, kSetsGroup, {40, 18, 306, 13}, kSetLabel, kStartsGroup),

    group_box(kDifferencesGroup, "Unterschiede zum Formular", "Differences to the form",
              {6, 44, 348, 146}),
    // Lines of text from its top: one difference a line.
    label(ids::kKeptSetDifferences, "", "", kDifferencesGroup, {14, 58, 332, 126}),

    control(ids::kKeptCompareButton, K::Button, "Unterschiede", "Differences", kNoGroup,
            {6, 198, 64, 16}, kStartsGroup),
    control(ids::kKeptLoadButton, K::Button, "Laden", "Load", kNoGroup, {76, 198, 64, 16}),
    control(ids::kKeptFolderButton, K::Button, "Ordner öffnen", "Open Folder", kNoGroup,
            {146, 198, 72, 16}),
    control(ids::kCancel, K::DefaultButton, "Schließen", "Close", kNoGroup, {290, 198, 64, 16}),
});

constexpr DialogTemplate kDialog{
    .id = ids::kKeptSetsDialog,
    .caption = "Gesicherte Parametersätze",
    .english_caption = "Kept Parameter Sets",
    .menu_id = 0,
    .width = 360,
    .height = 222,
    .controls = kControls,
};

}  // namespace

const DialogTemplate& kept_sets_dialog() {
    return kDialog;
}

}  // namespace vl::tables
