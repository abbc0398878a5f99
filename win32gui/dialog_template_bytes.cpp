// The extended dialog template and the menu template, written field by field in the order and
// alignment Windows reads them: little-endian words, UTF-16 texts ending in a zero, each dialog
// item starting on a four-byte boundary.

#include "win32gui/dialog_template_bytes.h"

#include <string>

#include "win32gui/utf16_text.h"
#include "win32gui/window_styles.h"

namespace vl::win32gui {
namespace {

class TemplateWriter {
  public:
    void word(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void dword(std::uint32_t value) {
        word(static_cast<std::uint16_t>(value & 0xFFFF));
        word(static_cast<std::uint16_t>(value >> 16));
    }
    void byte(std::uint8_t value) { bytes_.push_back(value); }
    void text(std::u16string_view value) {
        for (char16_t unit : value) {
            word(unit);
        }
        word(0);
    }
    // A class or resource given by number: 0xFFFF, then the number.
    void ordinal(std::uint16_t value) {
        word(0xFFFF);
        word(value);
    }
    void align_to_dword() {
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }
    void rect(const DialogRect& place) {
        word(static_cast<std::uint16_t>(place.x));
        word(static_cast<std::uint16_t>(place.y));
        word(static_cast<std::uint16_t>(place.width));
        word(static_cast<std::uint16_t>(place.height));
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

using namespace style;

constexpr std::uint32_t kChildShown = kChild | kVisible;

// The class and the style that make each kind of control; every kind has its row.
struct KindStyle {
    ControlKind kind;
    std::uint16_t class_atom;
    std::uint32_t style;
};
constexpr KindStyle kKindStyles[] = {
    {ControlKind::Edit, kEditAtom, kChildShown | kBorder | kTabStop | kEditAutoScroll},
    {ControlKind::NumberEdit, kEditAtom,
     kChildShown | kBorder | kTabStop | kEditAutoScroll | kEditNumber},
    {ControlKind::ReadOnlyEdit, kEditAtom,
     kChildShown | kBorder | kTabStop | kEditAutoScroll | kEditReadOnly},
    {ControlKind::Check, kButtonAtom, kChildShown | kTabStop | kAutoCheckBox},
    {ControlKind::Radio, kButtonAtom, kChildShown | kTabStop | kRadioButton},
    {ControlKind::AutoRadio, kButtonAtom, kChildShown | kTabStop | kAutoRadioButton},
    {ControlKind::List, kComboBoxAtom,
     kChildShown | kVerticalScroll | kTabStop | kComboDropDown | kComboAutoScroll},
    {ControlKind::Button, kButtonAtom, kChildShown | kTabStop | kPushButton},
    {ControlKind::DefaultButton, kButtonAtom, kChildShown | kTabStop | kDefaultPushButton},
    {ControlKind::Label, kStaticAtom, kChildShown | kStaticLeft | kStaticNoPrefix},
    {ControlKind::GroupBox, kButtonAtom, kChildShown | kGroupBox},
    {ControlKind::Plot, 0, kChildShown},
};

const KindStyle* find_kind_style(ControlKind kind) {
    for (const KindStyle& row : kKindStyles) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

// A kind this build does not know shows as a label.
const KindStyle& kind_style(ControlKind kind) {
    const KindStyle* row = find_kind_style(kind);
    return row != nullptr ? *row : *find_kind_style(ControlKind::Label);
}

}  // namespace

ControlStyle control_style(const DialogTemplate& dialog, const ControlTemplate& control) {
    const KindStyle& row = kind_style(control.kind);
    ControlStyle result;
    result.class_atom = row.class_atom;
    if (row.class_atom == 0) {
        result.class_name = kPlotClassName;
    }
    result.style = row.style;
    // A window has one default button, the one Enter sends; the template's other default
    // buttons are plain push buttons.
    if (control.kind == ControlKind::DefaultButton && control.id != enter_command(dialog)) {
        result.style = (result.style & ~kButtonTypeMask) | kPushButton;
    }
    if (control.start.starts_group) {
        result.style |= kGroup;
    }
    if (!control.start.enabled) {
        result.style |= kDisabled;
    }
    if (!control.start.visible) {
        result.style &= ~kVisible;
    }
    return result;
}

std::uint32_t dialog_style(const DialogTemplate& dialog) {
    std::uint32_t frame = kPopup | kCaption | kSystemMenu | kModalFrame | kSetFont | kCenter;
    if (dialog.menu_id != 0) {
        frame |= kMinimizeBox;
    }
    return frame;
}

DialogRect template_place(const ControlTemplate& control) {
    DialogRect place = control.place;
    if (control.kind == ControlKind::List) {
        place.height += kListDropHeight;
    }
    return place;
}

std::vector<std::uint8_t> build_dialog_template(const DialogTemplate& dialog) {
    TemplateWriter out;
    out.word(1);       // version of the extended template
    out.word(0xFFFF);  // its signature
    out.dword(0);      // help context
    out.dword(0);      // extended style
    out.dword(dialog_style(dialog));
    out.word(static_cast<std::uint16_t>(dialog.controls.size()));
    out.rect({0, 0, dialog.width, dialog.height});
    out.word(0);  // no menu: the window sets it
    out.word(0);  // the dialog class
    out.text(to_utf16(shown_caption(dialog)));
    out.word(static_cast<std::uint16_t>(kDialogFontPoints));
    out.word(kFontWeightNormal);
    out.byte(0);  // not italic
    out.byte(kDefaultCharset);
    out.text(kDialogFontName);

    for (const ControlTemplate& control : dialog.controls) {
        const ControlStyle made = control_style(dialog, control);
        out.align_to_dword();
        out.dword(0);  // help context
        out.dword(made.ex_style);
        out.dword(made.style);
        out.rect(template_place(control));
        // Numberless controls all share -1, as static texts in resources do.
        out.dword(control.id > 0 ? static_cast<std::uint32_t>(control.id) : 0xFFFFFFFF);
        if (made.class_atom != 0) {
            out.ordinal(made.class_atom);
        } else {
            out.text(made.class_name);
        }
        // Edits and lists start empty; every other control shows its caption.
        const bool empty = is_edit_kind(control.kind) || control.kind == ControlKind::List;
        out.text(empty ? std::u16string() : to_utf16(shown_text(control)));
        out.word(0);  // no creation data
    }
    return out.take();
}

std::vector<std::uint8_t> build_menu_template(const MenuTemplate& menu) {
    TemplateWriter out;
    out.word(0);  // version
    out.word(0);  // the items follow the header at once
    for (std::size_t e = 0; e < menu.entries.size(); ++e) {
        const MenuEntryTemplate& entry = menu.entries[e];
        const std::uint16_t last_entry = e + 1 == menu.entries.size() ? kMenuEnd : 0;
        if (entry.plain && !entry.items.empty()) {
            // A command on the menu bar itself, with the texts of its one item.
            const MenuItemTemplate& item = entry.items.front();
            out.word(static_cast<std::uint16_t>(last_entry | (item.greyed ? kMenuGrayed : 0)));
            out.word(static_cast<std::uint16_t>(item.command));
            out.text(to_utf16(shown_text(item)));
            continue;
        }
        out.word(static_cast<std::uint16_t>(kMenuPopup | last_entry));
        out.text(to_utf16(shown_text(entry)));
        for (std::size_t i = 0; i < entry.items.size(); ++i) {
            const MenuItemTemplate& item = entry.items[i];
            const std::uint16_t last_item = i + 1 == entry.items.size() ? kMenuEnd : 0;
            out.word(static_cast<std::uint16_t>(last_item | (item.greyed ? kMenuGrayed : 0)));
            out.word(static_cast<std::uint16_t>(item.command));
            out.text(to_utf16(shown_text(item)));
        }
    }
    return out.take();
}

}  // namespace vl::win32gui
