// The real Win32 dialogs, as Windows (here Wine) builds them from the in-memory templates: every
// control of every template with its class, style bits, text and place; the menu bar; and the
// same clicks, typing and keys leaving the same states as in the in-memory form.

#include "win32gui/win32_dialog_window.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "headless/headless_form.h"
#include "resources/ids.h"
#include "resources/texts.h"
#include "tests/headless/recording_handler.h"
#include "tests/win32gui/expected_controls.h"
#include "tests/win32gui/window_script.h"
#include "win32gui/dialog_template_bytes.h"
#include "win32gui/plot_control.h"
#include "win32gui/utf16_text.h"
#include "win32gui/wide_text.h"
#include "win32gui/win32_desktop.h"

namespace vl::win32gui {
namespace {

using headless::testing::RecordingHandler;
using namespace testing;

std::string shown(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// A place in dialog units as pixels of this dialog, as the dialog manager places a control:
// its corner and its size each mapped on their own.
RECT in_pixels(HWND dialog, const DialogRect& place) {
    RECT r{place.x, place.y, place.width, place.height};
    MapDialogRect(dialog, &r);
    return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
}

RECT place_in_dialog(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::u16string class_of(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return std::u16string(name, name + wcslen(name));
}

std::u16string text_of(HWND window) {
    const std::wstring text = window_text(window);
    return std::u16string(text.begin(), text.end());
}

void expect_controls_as_templated(HWND dialog, const DialogTemplate& templ) {
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(shown(client), shown(in_pixels(dialog, {0, 0, templ.width, templ.height})));
    EXPECT_EQ(text_of(dialog), to_utf16(templ.caption));
    // The children come in template order.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const ControlTemplate& control : templ.controls) {
        SCOPED_TRACE("control " + std::to_string(control.id));
        ASSERT_NE(child, nullptr);
        if (control.id > 0) {
            EXPECT_EQ(GetDlgItem(dialog, control.id), child);
        }
        const ExpectedKind* kind = expected_kind(control.kind);
        ASSERT_NE(kind, nullptr);
        auto style = static_cast<std::uint32_t>(GetWindowLongPtrW(child, GWL_STYLE));
        // The dialog manager draws an edit's border as a sunken edge instead.
        if ((GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0) {
            style |= kBorder;
        }
        EXPECT_EQ(class_of(child), kind->class_name);
        EXPECT_EQ(style & kind->type_mask, kind->type);
        EXPECT_EQ(style & kind->required, kind->required);
        EXPECT_EQ(style & kStartBitsMask, start_bits(control.start));
        const bool starts_empty = is_edit_kind(control.kind) || control.kind == ControlKind::List;
        EXPECT_EQ(text_of(child), starts_empty ? u"" : to_utf16(control.german));
        const RECT expected = in_pixels(dialog, control.place);
        const RECT actual = place_in_dialog(dialog, child);
        if (control.kind == ControlKind::List) {
            // The closed list takes the height its font needs; its drop-down holds the rest.
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            EXPECT_EQ(actual.right, expected.right);
            // Its drop-down shows the longest list of the form (six entries) without a
            // scroll bar.
            COMBOBOXINFO info{};
            info.cbSize = sizeof(info);
            ASSERT_TRUE(GetComboBoxInfo(child, &info));
            RECT list{};
            GetWindowRect(info.hwndList, &list);
            const auto entry_height = SendMessageW(child, CB_GETITEMHEIGHT, 0, 0);
            EXPECT_GE(list.bottom - list.top, 6 * entry_height);
        } else {
            EXPECT_EQ(shown(actual), shown(expected));
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr);  // nothing beyond the template
}

TEST(Win32Dialogs, EveryControlOfEveryTemplateHasItsClassStyleTextAndPlace) {
    for (const int dialog_id : dialog_template_ids()) {
        SCOPED_TRACE("dialog " + std::to_string(dialog_id));
        const DialogTemplate& templ = *find_dialog_template(dialog_id);
        RecordingHandler handler;
        run_dialog_script(dialog_id, handler, [&](Win32DialogWindow& window) {
            expect_controls_as_templated(window.handle(), templ);
            // The template's font, as the system made it.
            auto font = reinterpret_cast<HFONT>(SendMessageW(window.handle(), WM_GETFONT, 0, 0));
            LOGFONTW face{};
            ASSERT_NE(GetObjectW(font, sizeof(face), &face), 0);
            EXPECT_STREQ(face.lfFaceName, L"MS Sans Serif");
        });
    }
}

bool has_one_line_text(const ControlTemplate& control) {
    return control.kind == ControlKind::Check || control.kind == ControlKind::Radio ||
           control.kind == ControlKind::AutoRadio || control.kind == ControlKind::Button ||
           control.kind == ControlKind::DefaultButton ||
           (control.kind == ControlKind::Label &&
            shown_text(control).find('\n') == std::string_view::npos);
}

// The places were made for the German texts (the test above keeps them as they are): in
// English every one-line text that differs from the German fits its control as the window shows
// it, and a control made wider stays inside its group box.
TEST(Win32Dialogs, EveryEnglishOneLineTextFitsItsControl) {
    LanguageScope english(Language::English);
    for (const int dialog_id : dialog_template_ids()) {
        SCOPED_TRACE("dialog " + std::to_string(dialog_id));
        const DialogTemplate& templ = *find_dialog_template(dialog_id);
        RecordingHandler handler;
        run_dialog_script(dialog_id, handler, [&](Win32DialogWindow& window) {
            HWND child = GetWindow(window.handle(), GW_CHILD);
            for (const ControlTemplate& control : templ.controls) {
                ASSERT_NE(child, nullptr);
                const RECT place = place_in_dialog(window.handle(), child);
                if (has_one_line_text(control) && control.english != control.german) {
                    EXPECT_LE(needed_text_width(child, control.kind), place.right - place.left)
                        << control.english;
                }
                const ControlTemplate* group =
                    control.group != kNoGroup ? find_control(templ, control.group) : nullptr;
                if (group != nullptr) {
                    EXPECT_LE(place.right, in_pixels(window.handle(), group->place).right)
                        << control.english;
                }
                child = GetWindow(child, GW_HWNDNEXT);
            }
        });
    }
}

TEST(Win32Dialogs, TheMainWindowHasItsMenuWithTextsAndGreyedItems) {
    const MenuTemplate& templ = *find_menu_template(ids::kMainMenu);
    RecordingHandler handler;
    run_dialog_script(ids::kMainDialog, handler, [&](Win32DialogWindow& window) {
        HMENU bar = GetMenu(window.handle());
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(templ.entries.size()));
        for (std::size_t e = 0; e < templ.entries.size(); ++e) {
            const MenuEntryTemplate& entry = templ.entries[e];
            wchar_t text[64] = {};
            GetMenuStringW(bar, static_cast<UINT>(e), text, 64, MF_BYPOSITION);
            EXPECT_EQ(from_wide(text), entry.german);
            HMENU popup = GetSubMenu(bar, static_cast<int>(e));
            EXPECT_EQ(popup == nullptr, entry.plain) << entry.german;
            for (const MenuItemTemplate& item : entry.items) {
                EXPECT_EQ(window.is_menu_greyed(item.command), item.greyed) << item.command;
                EXPECT_FALSE(window.is_menu_checked(item.command)) << item.command;
            }
        }
        // Check marks and greying by command, the plain item of the bar among them.
        window.set_menu_checked(ids::kMenuCom1 + 2, true);
        window.set_menu_greyed(ids::kMenuSpeedMeasurement, true);
        EXPECT_TRUE(window.is_menu_checked(ids::kMenuCom1 + 2));
        EXPECT_FALSE(window.is_menu_checked(ids::kMenuCom1 + 1));
        EXPECT_TRUE(window.is_menu_greyed(ids::kMenuSpeedMeasurement));
        EXPECT_NE(GetMenuState(bar, ids::kMenuSpeedMeasurement, MF_BYCOMMAND) & MF_GRAYED, 0u);
        // A menu choice reaches the handler as its command.
        SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(ids::kMenuAbout, 0), 0);
    });
    EXPECT_EQ(handler.commands, std::vector<int>{ids::kMenuAbout});
}

struct Snapshot {
    std::vector<bool> checked;
    std::vector<std::string> texts;
    std::vector<int> selections;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const DialogWindow& window, const DialogTemplate& templ) {
    Snapshot s;
    for (const ControlTemplate& control : templ.controls) {
        if (control.id > 0) {
            s.checked.push_back(window.is_checked(control.id));
            s.texts.push_back(window.item_text(control.id));
            s.selections.push_back(window.list_selection(control.id));
        }
    }
    return s;
}

// A click of the user's: a disabled or hidden control takes none.
void click(HWND control) {
    if (IsWindowEnabled(control) && IsWindowVisible(control)) {
        SendMessageW(control, BM_CLICK, 0, 0);
    }
}

// What the user types into a field: a key message for each character, as the keyboard sends.
void type_into(HWND field, std::wstring_view text) {
    for (wchar_t c : text) {
        SendMessageW(field, WM_CHAR, c, 1);
    }
}

HWND list_edit(HWND list) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(list, &info);
    return info.hwndItem;
}

TEST(Win32Dialogs, ClicksAndTypingLeaveTheSameStateAsInTheInMemoryForm) {
    const DialogTemplate& templ = *find_dialog_template(ids::kMainDialog);
    RecordingHandler window_handler;
    RecordingHandler form_handler;
    headless::HeadlessForm form(ids::kMainDialog, &form_handler);
    run_dialog_script(ids::kMainDialog, window_handler, [&](Win32DialogWindow& window) {
        for (DialogWindow* w :
             {static_cast<DialogWindow*>(&window), static_cast<DialogWindow*>(&form)}) {
            for (std::string_view entry : brake_list_entries()) {
                w->add_list_entry(ids::kBrakeList, entry);
            }
            w->set_checked(ids::kSwitching78Radio, true);
        }
        // Every clickable control twice, in template order.
        for (int round = 0; round < 2; ++round) {
            for (const ControlTemplate& control : templ.controls) {
                if (control.id <= 0 || !sends_command(control.kind) || control.id == ids::kCancel) {
                    continue;
                }
                click(window.item_handle(control.id));
                form.click(control.id);
                ASSERT_EQ(snapshot(window, templ), snapshot(form, templ)) << control.id;
            }
        }
        // An entry picked, then typed after; digits only in a number field; nothing in a
        // read-only one.
        HWND brake = window.item_handle(ids::kBrakeList);
        SendMessageW(brake, CB_SETCURSEL, 2, 0);
        form.select_entry(ids::kBrakeList, 2);
        EXPECT_EQ(snapshot(window, templ), snapshot(form, templ));
        HWND brake_edit = list_edit(brake);
        SendMessageW(brake_edit, EM_SETSEL, 6, 6);
        type_into(brake_edit, L"x");
        form.type_text(ids::kBrakeList, "mittelx");
        type_into(window.item_handle(ids::kStartupPowerField), L"4b2");
        form.type_text(ids::kStartupPowerField, "4b2");
        type_into(window.item_handle(ids::kVersionField), L"7");
        form.type_text(ids::kVersionField, "7");
        EXPECT_EQ(snapshot(window, templ), snapshot(form, templ));
        // Typing the start of an entry selects nothing either, also while the list is open.
        SendMessageW(brake, CB_SHOWDROPDOWN, TRUE, 0);
        SendMessageW(brake_edit, EM_SETSEL, 0, -1);
        type_into(brake_edit, L"ha");
        form.type_text(ids::kBrakeList, "ha");
        EXPECT_EQ(window.list_selection(ids::kBrakeList), -1);
        SendMessageW(brake, CB_SHOWDROPDOWN, FALSE, 0);
        EXPECT_EQ(snapshot(window, templ), snapshot(form, templ));
    });
    EXPECT_EQ(window_handler.commands, form_handler.commands);
}

TEST(Win32Dialogs, EnterAndEscapeSendTheSameCommandsAsInTheInMemoryForm) {
    struct Case {
        int dialog_id;
        int command;  // what Enter gives: the default button, or OK without one
        bool is_button;
    };
    const Case cases[] = {
        {ids::kMainDialog, ids::kCancel, true},
        {ids::kLockDialog, ids::kOk, false},
        {ids::kGovernorDialog, ids::kGovernorRead, true},
        {ids::kSpeedDialog, ids::kOk, true},
    };
    for (const Case& c : cases) {
        RecordingHandler window_handler;
        RecordingHandler form_handler;
        headless::HeadlessForm form(c.dialog_id, &form_handler);
        run_dialog_script(c.dialog_id, window_handler, [&](Win32DialogWindow& window) {
            press_key(window, VK_RETURN);
            form.press_enter();
            if (c.is_button) {
                // A disabled default button ignores Enter, as it ignores a click.
                window.set_enabled(c.command, false);
                form.set_enabled(c.command, false);
                press_key(window, VK_RETURN);
                form.press_enter();
            }
            press_key(window, VK_ESCAPE);
            form.press_escape();
        });
        EXPECT_EQ(window_handler.commands, form_handler.commands) << c.dialog_id;
        EXPECT_EQ(window_handler.commands.front(), c.command) << c.dialog_id;
    }
}

// The plot control shows what it is given, and a screen reader reads its newest values as its
// name; a plot the window has no control for is ignored.
TEST(Win32Dialogs, ThePlotShowsItsDataAndNamesItsNewestValues) {
    PlotData plot;
    plot.x_title = "Zeit, s";
    plot.y_title = "Drehzahl, U/min";
    plot.curves = {{"Motor-Drehzahl", {{2.0, 24000.0}, {4.0, 24180.0}}}};
    plot.summary = "Motor-Drehzahl 24180 U/min nach 4 s";
    RecordingHandler handler;
    run_dialog_script(ids::kSpeedDialog, handler, [&](Win32DialogWindow& window) {
        HWND control = window.item_handle(ids::kSpeedPlot);
        ASSERT_NE(shown_plot(control), nullptr);
        EXPECT_EQ(from_wide(window_text(control)), "Drehzahlverlauf");  // its caption at first
        window.set_plot(ids::kSpeedPlot, plot);
        EXPECT_EQ(*shown_plot(control), plot);
        EXPECT_EQ(from_wide(window_text(control)), plot.summary);
        window.set_plot(ids::kOk, PlotData{});  // a button: nothing happens
        EXPECT_EQ(*shown_plot(control), plot);
        EXPECT_EQ(shown_plot(window.item_handle(ids::kOk)), nullptr);
        // It paints, also when it is too small to draw into (a fault ends the test program).
        UpdateWindow(control);
        SetWindowPos(control, nullptr, 0, 0, 8, 8, SWP_NOMOVE | SWP_NOZORDER);
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    });
}

// During a job the window takes the user's input in and drops it: a click on a button does not
// run its command after the job, while the window's other messages are still handled.
TEST(Win32Dialogs, DispatchDuringAJobDropsTheUsersInputAndHandlesTheRest) {
    const MSG cases[] = {
        {nullptr, WM_LBUTTONDOWN, 0, 0, 0, {}},
        {nullptr, WM_KEYDOWN, VK_RETURN, 0, 0, {}},
        {nullptr, WM_CHAR, L'x', 0, 0, {}},
        {nullptr, WM_MOUSEWHEEL, 0, 0, 0, {}},
        {nullptr, WM_NCLBUTTONDOWN, HTCAPTION, 0, 0, {}},
        {nullptr, WM_NCLBUTTONDOWN, HTCLOSE, 0, 0, {}},
        {nullptr, WM_MOUSEMOVE, 0, 0, 0, {}},
        {nullptr, WM_PAINT, 0, 0, 0, {}},
        {nullptr, WM_TIMER, 0, 0, 0, {}},
    };
    const bool dropped[] = {true, true, true, true, true, false, false, false, false};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(is_user_input(cases[i]), dropped[i]) << cases[i].message;
    }

    RecordingHandler handler;
    Win32Desktop desktop;
    run_dialog_script(ids::kMainDialog, handler, [&](Win32DialogWindow& window) {
        HWND read = window.item_handle(ids::kReadButton);
        PostMessageW(read, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        PostMessageW(read, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        PostMessageW(window.handle(), WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(ids::kMenuAbout, 0), 0);
        desktop.dispatch_pending_events();
        // The same click outside a job is a click.
        PostMessageW(read, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        PostMessageW(read, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        pump_messages(window.handle());
    });
    EXPECT_EQ(handler.commands, (std::vector<int>{ids::kMenuAbout, ids::kReadButton}));
}

// The buttons of an OK / Cancel box, read and the box cancelled once it stands.
std::vector<std::string>* seen_buttons = nullptr;

BOOL CALLBACK read_box_buttons(HWND window, LPARAM) {
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    if (std::wstring_view(kind) != L"#32770" || !IsWindowVisible(window) ||
        seen_buttons == nullptr || !seen_buttons->empty()) {
        return TRUE;
    }
    for (const int button : {IDOK, IDCANCEL}) {
        seen_buttons->push_back(from_wide(window_text(GetDlgItem(window, button))));
    }
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    return FALSE;
}

void CALLBACK look_for_box(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), read_box_buttons, 0);
}

// A box's buttons speak the language of the run, whatever language the system speaks.
TEST(Win32Boxes, TheButtonsOfABoxSpeakTheLanguageOfTheRun) {
    struct Case {
        Language language;
        std::vector<std::string> buttons;
    };
    for (const Case& c :
         {Case{Language::German, {"OK", "Abbrechen"}}, Case{Language::English, {"OK", "Cancel"}}}) {
        LanguageScope language(c.language);
        std::vector<std::string> buttons;
        seen_buttons = &buttons;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, look_for_box);
        Win32Desktop desktop;
        EXPECT_EQ(desktop.message_box(nullptr, "?", "Info:", MessageButtons::OkCancel),
                  MessageResult::Cancel);
        KillTimer(nullptr, timer);
        seen_buttons = nullptr;
        EXPECT_EQ(buttons, c.buttons);
    }
}

}  // namespace
}  // namespace vl::win32gui
