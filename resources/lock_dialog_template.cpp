// Dialog 1230, the lock functions: read the LockByte, tick the locks, write it back.

#include <array>

#include "resources/ids.h"
#include "resources/template_tables.h"

namespace vl::tables {
namespace {

using K = ControlKind;

enum : int { kOptionsGroup = -1 };

constexpr auto kControls = std::to_array<ControlTemplate>({
    control(ids::kLockRead, K::DefaultButton, "Lesen", "Read", kNoGroup, {140, 8, 54, 16}),
    control(ids::kLockWrite, K::DefaultButton, "Schreiben", "Write", kNoGroup, {140, 28, 54, 16},
            kDisabled),
    control(ids::kCancel, K::DefaultButton, "Ende", "End", kNoGroup, {140, 48, 54, 16}),
    group_box(kOptionsGroup, "Optionen", "Options", {6, 4, 126, 60}),
    control(ids::kLockRcSetup, K::Check, "RC-Setup sperren", "lock RC-setup", kOptionsGroup,
            {14, 22, 112, 10}, kDisabledStartsGroup),
    control(ids::kLockTestProgram, K::Check, "Testprogramm sperren", "lock testprogram",
            kOptionsGroup, {14, 40, 112, 10}, kDisabled),
});

constexpr DialogTemplate kDialog{
    .id = ids::kLockDialog,
    .caption = "Varlo-Setup",
    .english_caption = "Lock Functions",
    .menu_id = 0,
    .width = 200,
    .height = 70,
    .controls = kControls,
    // Its three buttons only look like default buttons: Enter closes it, as Ende does.
    .enter_command = ids::kOk,
};

}  // namespace

const DialogTemplate& lock_dialog() {
    return kDialog;
}

}  // namespace vl::tables
