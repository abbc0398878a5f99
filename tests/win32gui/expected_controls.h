#pragma once
// What each kind of template control must be as a Win32 control: its class, the bits that tell
// its type within the class, and the bits it needs besides. The template tests hold both the
// in-memory templates and the real dialogs against this table.

#include <cstdint>
#include <string_view>

#include "resources/templates.h"
#include "win32gui/window_styles.h"

namespace vl::win32gui::testing {

struct ExpectedKind {
    ControlKind kind;
    std::uint16_t class_atom;        // 0: a class of the program's own
    std::u16string_view class_name;  // as GetClassNameW reports it
    std::uint32_t type_mask;         // the bits that must equal `type`
    std::uint32_t type;
    std::uint32_t required;  // bits that must be set besides
};

using namespace style;

inline constexpr std::uint32_t kEditTypeBits = kEditNumber | kEditReadOnly;
inline constexpr std::uint32_t kStaticTypeMask = 0x001F;

inline constexpr ExpectedKind kExpectedKinds[] = {
    {ControlKind::Edit, kEditAtom, u"Edit", kEditTypeBits, 0, kBorder | kTabStop},
    {ControlKind::NumberEdit, kEditAtom, u"Edit", kEditTypeBits, kEditNumber, kBorder | kTabStop},
    {ControlKind::ReadOnlyEdit, kEditAtom, u"Edit", kEditTypeBits, kEditReadOnly,
     kBorder | kTabStop},
    {ControlKind::Check, kButtonAtom, u"Button", kButtonTypeMask, kAutoCheckBox, kTabStop},
    {ControlKind::Radio, kButtonAtom, u"Button", kButtonTypeMask, kRadioButton, kTabStop},
    {ControlKind::AutoRadio, kButtonAtom, u"Button", kButtonTypeMask, kAutoRadioButton, kTabStop},
    {ControlKind::List, kComboBoxAtom, u"ComboBox", kComboTypeMask, kComboDropDown, kTabStop},
    {ControlKind::Button, kButtonAtom, u"Button", kButtonTypeMask, kPushButton, kTabStop},
    // The one the Enter key sends; the table of the default buttons says which.
    {ControlKind::DefaultButton, kButtonAtom, u"Button", 0, 0, kTabStop},
    {ControlKind::Label, kStaticAtom, u"Static", kStaticTypeMask, kStaticLeft, kStaticNoPrefix},
    {ControlKind::GroupBox, kButtonAtom, u"Button", kButtonTypeMask, kGroupBox, 0},
    {ControlKind::Plot, 0, u"VarloPlot", 0, 0, 0},
};

inline const ExpectedKind* expected_kind(ControlKind kind) {
    for (const ExpectedKind& row : kExpectedKinds) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// The bits every control's start state decides.
inline std::uint32_t start_bits(const ControlStart& start) {
    return (start.visible ? kVisible : 0) | (start.enabled ? 0 : kDisabled) |
           (start.starts_group ? kGroup : 0);
}
inline constexpr std::uint32_t kStartBitsMask = kVisible | kDisabled | kGroup;

}  // namespace vl::win32gui::testing
