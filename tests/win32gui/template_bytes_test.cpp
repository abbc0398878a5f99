// The in-memory dialog and menu templates, read back as Windows reads them and held against the
// templates of resources/: every dialog with every control's class, style bits, text and place,
// the one default button of each window, the menu bar with its popups, and the UTF-16 texts.

#include "win32gui/dialog_template_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/ids.h"
#include "resources/texts.h"
#include "tests/support/german_text.h"
#include "tests/win32gui/expected_controls.h"
#include "tests/win32gui/template_reader.h"
#include "win32gui/utf16_text.h"

namespace vl::win32gui {
namespace {

using namespace testing;

// A place as its four numbers, so that a mismatch prints them.
std::string shown(const DialogRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

TEST(DialogTemplateBytes, EveryControlOfEveryTemplateHasItsClassStyleTextAndPlace) {
    for (const int dialog_id : dialog_template_ids()) {
        const DialogTemplate& dialog = *find_dialog_template(dialog_id);
        SCOPED_TRACE("dialog " + std::to_string(dialog_id));
        const ReadDialog read = read_dialog_template(build_dialog_template(dialog));
        EXPECT_EQ(read.version, 1);
        EXPECT_EQ(read.signature, 0xFFFF);
        EXPECT_TRUE(read.whole);
        EXPECT_EQ(read.caption, to_utf16(dialog.caption));
        EXPECT_EQ(shown(read.size), shown({0, 0, dialog.width, dialog.height}));
        EXPECT_EQ(read.menu.number, 0);  // the window puts the menu on itself
        EXPECT_TRUE(read.menu.name.empty());
        const std::uint32_t frame = kPopup | kCaption | kSystemMenu | kModalFrame | kSetFont;
        EXPECT_EQ(read.style & frame, frame);
        EXPECT_EQ((read.style & kMinimizeBox) != 0, dialog.menu_id != 0);
        EXPECT_EQ(read.font, u"MS Sans Serif");
        EXPECT_EQ(read.points, 8);
        EXPECT_EQ(read.italic, 0);
        ASSERT_EQ(read.items.size(), dialog.controls.size());

        for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
            const ControlTemplate& control = dialog.controls[i];
            const ReadItem& item = read.items[i];
            SCOPED_TRACE("control " + std::to_string(control.id) + " at " + std::to_string(i));
            const ExpectedKind* kind = expected_kind(control.kind);
            ASSERT_NE(kind, nullptr);
            // Numberless controls all take -1, as static texts in resources do.
            EXPECT_EQ(item.id,
                      control.id > 0 ? static_cast<std::uint32_t>(control.id) : 0xFFFFFFFFu);
            EXPECT_EQ(item.window_class.number, kind->class_atom);
            EXPECT_EQ(item.window_class.name, kind->class_atom == 0 ? kind->class_name : u"");
            EXPECT_EQ(item.style & (kChild | kPopup), kChild);
            EXPECT_EQ(item.style & kind->type_mask, kind->type);
            EXPECT_EQ(item.style & kind->required, kind->required);
            EXPECT_EQ(item.style & kStartBitsMask, start_bits(control.start));
            const bool starts_empty =
                is_edit_kind(control.kind) || control.kind == ControlKind::List;
            EXPECT_EQ(item.text, starts_empty ? u"" : to_utf16(control.german));
            DialogRect place = control.place;
            if (control.kind == ControlKind::List) {
                place.height += kListDropHeight;  // the drop-down list belongs to the place
            }
            EXPECT_EQ(shown(item.place), shown(place));
            EXPECT_EQ(item.extra_bytes, 0);
        }
    }
}

// Windows knows one default button a window: the one Enter sends. Where Enter sends a command
// that no button has, none is drawn as the default.
TEST(DialogTemplateBytes, OnlyTheButtonThatEnterSendsIsTheDefaultButton) {
    struct Case {
        int dialog_id;
        int default_button;  // 0: none
    };
    const Case cases[] = {
        {ids::kMainDialog, ids::kCancel},           {ids::kLockDialog, 0},
        {ids::kGovernorDialog, ids::kGovernorRead}, {ids::kSpeedDialog, ids::kOk},
        {ids::kPortAssignDialog, ids::kCancel},
    };
    for (const Case& c : cases) {
        const ReadDialog read =
            read_dialog_template(build_dialog_template(*find_dialog_template(c.dialog_id)));
        std::vector<std::uint32_t> defaults;
        for (const ReadItem& item : read.items) {
            const bool button = item.window_class.number == kButtonAtom;
            if (button && (item.style & kButtonTypeMask) == kDefaultPushButton) {
                defaults.push_back(item.id);
            }
        }
        const std::vector<std::uint32_t> expected =
            c.default_button != 0 ? std::vector<std::uint32_t>{std::uint32_t(c.default_button)}
                                  : std::vector<std::uint32_t>{};
        EXPECT_EQ(defaults, expected) << c.dialog_id;
    }
}

TEST(MenuTemplateBytes, TheMenuBarHasEveryPopupAndItemWithCommandTextAndGreyedState) {
    const MenuTemplate& menu = *find_menu_template(ids::kMainMenu);
    const ReadMenu read = read_menu_template(build_menu_template(menu));
    EXPECT_EQ(read.version, 0);
    EXPECT_EQ(read.offset, 0);
    EXPECT_TRUE(read.whole);
    ASSERT_EQ(read.bar.size(), menu.entries.size());
    for (std::size_t e = 0; e < menu.entries.size(); ++e) {
        const MenuEntryTemplate& entry = menu.entries[e];
        const ReadMenuItem& bar_item = read.bar[e];
        SCOPED_TRACE(std::string(entry.german));
        const bool popup = (bar_item.flags & kReadMenuPopup) != 0;
        EXPECT_EQ(popup, !entry.plain);
        EXPECT_EQ(bar_item.text, to_utf16(entry.german));
        if (entry.plain) {
            // A command of the bar itself, with its one item's number.
            ASSERT_EQ(entry.items.size(), 1u);
            EXPECT_EQ(bar_item.command, entry.items[0].command);
            EXPECT_TRUE(bar_item.items.empty());
            continue;
        }
        ASSERT_EQ(bar_item.items.size(), entry.items.size());
        for (std::size_t i = 0; i < entry.items.size(); ++i) {
            const MenuItemTemplate& item = entry.items[i];
            const ReadMenuItem& read_item = bar_item.items[i];
            EXPECT_EQ(read_item.command, item.command);
            EXPECT_EQ(read_item.text, to_utf16(item.german));
            EXPECT_EQ((read_item.flags & kMenuGrayed) != 0, item.greyed) << item.command;
            EXPECT_EQ(read_item.flags & kMenuChecked, 0) << item.command;
        }
    }
    // The help file entry is the one greyed at start.
    const ReadMenuItem& help = read.bar.back();
    ASSERT_FALSE(help.items.empty());
    EXPECT_EQ(help.items[0].command, ids::kMenuHelpFile);
    EXPECT_NE(help.items[0].flags & kMenuGrayed, 0);
}

// In English every caption, control text and menu text that goes into the bytes is the
// template's English one, and none of them is German.
TEST(TemplateBytesInEnglish, EveryDialogAndTheMenuCarryTheirEnglishTextsAndNoGerman) {
    LanguageScope english(Language::English);
    auto expect_english = [](const std::u16string& shown, std::string_view wanted) {
        EXPECT_EQ(shown, to_utf16(wanted));
        EXPECT_EQ(test::german_in(to_utf8(shown)), "");
    };
    for (const int dialog_id : dialog_template_ids()) {
        const DialogTemplate& dialog = *find_dialog_template(dialog_id);
        SCOPED_TRACE("dialog " + std::to_string(dialog_id));
        const ReadDialog read = read_dialog_template(build_dialog_template(dialog));
        expect_english(read.caption, dialog.english_caption);
        ASSERT_EQ(read.items.size(), dialog.controls.size());
        for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
            const ControlTemplate& control = dialog.controls[i];
            SCOPED_TRACE("control " + std::to_string(control.id) + " at " + std::to_string(i));
            const bool starts_empty =
                is_edit_kind(control.kind) || control.kind == ControlKind::List;
            expect_english(read.items[i].text, starts_empty ? "" : control.english);
        }
    }
    const MenuTemplate& menu = *find_menu_template(ids::kMainMenu);
    const ReadMenu read = read_menu_template(build_menu_template(menu));
    ASSERT_EQ(read.bar.size(), menu.entries.size());
    for (std::size_t e = 0; e < menu.entries.size(); ++e) {
        const MenuEntryTemplate& entry = menu.entries[e];
        SCOPED_TRACE(std::string(entry.english));
        expect_english(read.bar[e].text, entry.plain ? entry.items[0].english : entry.english);
        ASSERT_EQ(read.bar[e].items.size(), entry.plain ? 0u : entry.items.size());
        for (std::size_t i = 0; i < read.bar[e].items.size(); ++i) {
            expect_english(read.bar[e].items[i].text, entry.items[i].english);
        }
    }
}

// The finder of German that the English window tests use knows the templates' German too.
TEST(TemplateBytesInEnglish, TheGermanFinderTellsTheTemplatesGermanFromTheirEnglish) {
    const DialogTemplate& main = *find_dialog_template(ids::kMainDialog);
    const ControlTemplate& read_button = *find_control(main, ids::kReadButton);
    const MenuEntryTemplate& first_menu = find_menu_template(ids::kMainMenu)->entries[0];
    struct Case {
        std::string_view german;
        std::string_view english;
    };
    for (const Case& c :
         {Case{read_button.german, read_button.english}, Case{main.caption, main.english_caption},
          Case{first_menu.german, first_menu.english}}) {
        SCOPED_TRACE(std::string(c.german));
        EXPECT_EQ(test::german_in(c.english), "");
        EXPECT_EQ(test::german_in(c.german).empty(), c.german == c.english);
    }
}

TEST(Utf16Text, ConvertsTheProgramsTextsAndReplacesWhatIsMalformed) {
    struct Case {
        std::string_view utf8;
        std::u16string_view utf16;
    };
    const Case cases[] = {
        {"Lesen", u"Lesen"},
        {"Übertemp-Sch.", u"\u00DCbertemp-Sch."},
        {"15,0°", u"15,0\u00B0"},
        {"Schließen", u"Schlie\u00DFen"},
        {"5 €", u"5 \u20AC"},
        {"\xF0\x9F\x94\x8B", u"\U0001F50B"},  // beyond 16 bits: a surrogate pair
        {"", u""},
        // Malformed: a stray continuation byte, a cut sequence, an overlong slash, a surrogate
        // written in UTF-8, a byte that starts nothing.
        {"a\x80z", u"a\uFFFDz"},
        {"a\xC3", u"a\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\xFF!", u"\uFFFD!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_utf16(c.utf8), c.utf16) << c.utf8;
    }
    // Well-formed texts come back as they went.
    for (const Case& c : cases) {
        if (c.utf16.find(u'\uFFFD') == std::u16string_view::npos) {
            EXPECT_EQ(to_utf8(c.utf16), c.utf8);
        }
    }
    // A surrogate without its partner, as a window may hand one back.
    EXPECT_EQ(to_utf8(u"x\xD83Dy"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(to_utf8(u"\xDC00"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vl::win32gui
