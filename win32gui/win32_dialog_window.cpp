// The Win32 dialog window: the template built by the system, its states through DialogWindow,
// and the user's clicks, keys and menu choices turned into commands for the handler.

#include "win32gui/win32_dialog_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "resources/ids.h"
#include "win32gui/dialog_template_bytes.h"
#include "win32gui/plot_control.h"
#include "win32gui/wide_text.h"

namespace vl::win32gui {
namespace {

bool is_list_kind(ControlKind kind) {
    return kind == ControlKind::List;
}

// A menu put on a window takes its room from the client area; the frame grows by that much,
// so that the client keeps the template's size in dialog units.
void fit_frame_to_template(HWND window, const DialogTemplate& dialog) {
    RECT wanted{0, 0, dialog.width, dialog.height};
    MapDialogRect(window, &wanted);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    AdjustWindowRectEx(&wanted, style, GetMenu(window) != nullptr, ex_style);
    SetWindowPos(window, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The kinds whose text stands on one line in their own place.
bool has_one_line_text(const ControlTemplate& control) {
    switch (control.kind) {
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::AutoRadio:
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            return true;
        case ControlKind::Label:
            return shown_text(control).find('\n') == std::string_view::npos;
        default:
            return false;
    }
}

// The smallest font a text is shrunk to, as a share of the window's.
constexpr double kSmallestFontShare = 0.85;

bool contains(const DialogRect& outer, const DialogRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// A length in horizontal dialog units as pixels of this dialog.
int dialog_x(HWND dialog, int units) {
    RECT r{0, 0, units, 0};
    MapDialogRect(dialog, &r);
    return r.right;
}

RECT place_in_parent(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

// The width a control's text takes in the control's font, with what the control draws beside
// it: the box of a check box or radio button, the frame of a button.
int needed_text_width(HWND control, ControlKind kind) {
    const std::wstring text = window_text(control);
    HDC dc = GetDC(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ old_font = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    RECT r{0, 0, 0, 0};
    const UINT prefix = kind == ControlKind::Label ? DT_NOPREFIX : 0;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | prefix);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old_font);
    ReleaseDC(control, dc);
    const int width = r.right - r.left;
    switch (kind) {
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::AutoRadio:
            // The box is as high as the font, a space from the text, and the focus frame.
            return width + metrics.tmHeight + metrics.tmAveCharWidth + 2;
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            // The frame and focus rectangle on both sides.
            return width + 2 * GetSystemMetrics(SM_CXEDGE) + 6;
        default:
            return width;
    }
}

Win32DialogWindow::Win32DialogWindow(int dialog_id, DialogHandler* handler)
    : dialog_id_(dialog_id), template_(find_dialog_template(dialog_id)), handler_(handler) {}

int Win32DialogWindow::run(HWND owner) {
    if (template_ == nullptr) {
        return -1;
    }
    register_plot_class();
    const std::vector<std::uint8_t> bytes = build_dialog_template(*template_);
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
        &Win32DialogWindow::dialog_proc, reinterpret_cast<LPARAM>(this));
    window_ = nullptr;
    return static_cast<int>(result);
}

HWND Win32DialogWindow::handle_of(DialogWindow* window) {
    auto* win32 = dynamic_cast<Win32DialogWindow*>(window);
    return win32 != nullptr ? win32->window_ : nullptr;
}

INT_PTR CALLBACK Win32DialogWindow::dialog_proc(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lparam);
        auto* self = reinterpret_cast<Win32DialogWindow*>(lparam);
        self->on_init_dialog(window);
        return TRUE;  // the dialog manager sets the default focus
    }
    auto* self = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    return self != nullptr ? self->handle_message(message, wparam, lparam) : FALSE;
}

INT_PTR Win32DialogWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_COMMAND:
            on_command(wparam, lparam);
            return TRUE;
        case WM_CLOSE:
            // The close box asks the handler, as Escape does; no command cuts another one short.
            if (commands_running_ > 0) {
                close_pending_ = true;
            } else {
                send_command(ids::kCancel);
            }
            return TRUE;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window_, DWLP_USER, 0);
            window_ = nullptr;
            free_smaller_fonts();
            return FALSE;
        default:
            return FALSE;
    }
}

void Win32DialogWindow::on_init_dialog(HWND window) {
    window_ = window;
    put_menu_on();
    fit_texts();
    // Enter sends the template's command: its default button, or OK where it has none.
    SendMessageW(window_, DM_SETDEFID, static_cast<WPARAM>(enter_command(*template_)), 0);
    if (handler_ != nullptr) {
        handler_->on_init(*this);
    }
}

// The controls that use these fonts are gone with the window.
void Win32DialogWindow::free_smaller_fonts() {
    for (HFONT font : smaller_fonts_) {
        DeleteObject(font);
    }
    smaller_fonts_.clear();
}

void Win32DialogWindow::put_menu_on() {
    const MenuTemplate* menu = find_menu_template(template_->menu_id);
    if (menu == nullptr) {
        return;
    }
    const std::vector<std::uint8_t> bytes = build_menu_template(*menu);
    menu_ = LoadMenuIndirectW(reinterpret_cast<const MENUTEMPLATEW*>(bytes.data()));
    if (menu_ == nullptr) {
        return;
    }
    SetMenu(window_, menu_);  // the window destroys its menu with itself
    fit_frame_to_template(window_, *template_);
}

// The places were made for the German texts; an English one may be longer. A control whose
// text does not fit takes the free room to its right, up to the next control beside it or the
// edge of its group box.
void Win32DialogWindow::fit_texts() {
    HWND child = GetWindow(window_, GW_CHILD);
    std::vector<HWND> children;
    for (; child != nullptr && children.size() < template_->controls.size();
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ControlTemplate& c = template_->controls[i];
        // A German text stands in the place made for it, as it always has.
        if (!has_one_line_text(c) || shown_text(c) == c.german) {
            continue;
        }
        const RECT place = place_in_parent(children[i]);
        const int needed = needed_text_width(children[i], c.kind);
        if (needed <= place.right - place.left) {
            continue;
        }
        const int room = free_right_edge(children, i) - place.left;
        const int width = std::min(needed, room);
        SetWindowPos(children[i], nullptr, 0, 0, width, place.bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (needed > width) {
            shrink_font_to_fit(children[i], c.kind, width);
        }
    }
}

// What still does not fit is written in a font up to 15% smaller: still read at a glance.
void Win32DialogWindow::shrink_font_to_fit(HWND child, ControlKind kind, int width) {
    LOGFONTW face{};
    const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    if (font == nullptr || GetObjectW(font, sizeof(face), &face) == 0 || face.lfHeight == 0) {
        return;
    }
    const int sign = face.lfHeight < 0 ? -1 : 1;
    const int full = sign * face.lfHeight;
    const auto smallest = static_cast<int>(std::lround(full * kSmallestFontShare));
    for (int height = full - 1; height >= smallest; --height) {
        face.lfHeight = sign * height;
        HFONT smaller = CreateFontIndirectW(&face);
        if (smaller == nullptr) {
            return;
        }
        smaller_fonts_.push_back(smaller);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(smaller), TRUE);
        if (needed_text_width(child, kind) <= width) {
            return;
        }
    }
}

// The right edge a control may reach: the left edge of the nearest control beside it on its
// right (visible or not: a hidden one may show later), else the inner edge of its group box,
// else the window's.
int Win32DialogWindow::free_right_edge(const std::vector<HWND>& children, std::size_t index) const {
    const ControlTemplate& c = template_->controls[index];
    const RECT place = place_in_parent(children[index]);
    const int margin = dialog_x(window_, 2);
    const ControlTemplate* group = c.group != kNoGroup ? control(c.group) : nullptr;
    RECT client{};
    GetClientRect(window_, &client);
    int edge = client.right - margin;
    if (group != nullptr && contains(group->place, c.place)) {
        edge = dialog_x(window_, group->place.x + group->place.width) - margin;
    }
    for (std::size_t j = 0; j < children.size(); ++j) {
        const RECT other = place_in_parent(children[j]);
        if (j != index && template_->controls[j].kind != ControlKind::GroupBox &&
            other.left > place.left && other.top < place.bottom && other.bottom > place.top) {
            edge = std::min(edge, static_cast<int>(other.left) - 1);
        }
    }
    return std::max(edge, static_cast<int>(place.right));
}

const ControlTemplate* Win32DialogWindow::control(int id) const {
    return template_ != nullptr && id > 0 ? find_control(*template_, id) : nullptr;
}

bool Win32DialogWindow::is_kind(int id, bool (*test)(ControlKind)) const {
    const ControlTemplate* c = control(id);
    return c != nullptr && test(c->kind);
}

void Win32DialogWindow::on_command(WPARAM wparam, LPARAM lparam) {
    const int id = LOWORD(wparam);
    const int code = HIWORD(wparam);
    if (code == CBN_EDITCHANGE && is_kind(id, is_list_kind)) {
        on_list_typed(id);
        return;
    }
    // Clicks come as BN_CLICKED from their control; menu choices (code 0), accelerators (code
    // 1) and the dialog manager's Enter and Escape come without one. The notifications of
    // edits and lists are no commands.
    const bool from_control = lparam != 0;
    if (from_control) {
        const ControlTemplate* c = control(id);
        if (code != BN_CLICKED || c == nullptr || !sends_command(c->kind)) {
            return;
        }
    } else if (code != 0 && code != 1) {
        return;
    }
    send_command(id);
}

// Typed text is not an entry: only a picked entry counts as the selection. The list would
// select an entry that starts with the typed text; the text stays as typed, without one.
void Win32DialogWindow::on_list_typed(int id) {
    if (setting_list_text_) {
        return;
    }
    HWND list = item_handle(id);
    if (SendMessageW(list, CB_GETCURSEL, 0, 0) == CB_ERR) {
        return;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(list, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const std::wstring typed = window_text(list);
    setting_list_text_ = true;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(list, typed.c_str());
    SendMessageW(list, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
    setting_list_text_ = false;
}

void Win32DialogWindow::send_command(int command) {
    if (handler_ == nullptr || ended_) {
        return;
    }
    ++commands_running_;
    handler_->on_command(*this, command);
    --commands_running_;
    // A close box pressed while the command dispatched events is the user's next command.
    if (commands_running_ == 0 && close_pending_) {
        close_pending_ = false;
        send_command(ids::kCancel);
    }
}

// --- DialogWindow ---

HWND Win32DialogWindow::item_handle(int id) const {
    return control(id) != nullptr && window_ != nullptr ? GetDlgItem(window_, id) : nullptr;
}

bool Win32DialogWindow::has_item(int id) const {
    return control(id) != nullptr;
}

std::string Win32DialogWindow::item_text(int id) const {
    HWND item = item_handle(id);
    return item != nullptr ? from_wide(window_text(item)) : std::string();
}

void Win32DialogWindow::set_item_text(int id, std::string_view text) {
    HWND item = item_handle(id);
    if (item == nullptr) {
        return;
    }
    const std::wstring wide = to_wide(text);
    const bool list = is_kind(id, is_list_kind);
    setting_list_text_ = list;
    SetWindowTextW(item, wide.c_str());
    setting_list_text_ = false;
}

bool Win32DialogWindow::is_checked(int id) const {
    return is_kind(id, is_checkable_kind) && window_ != nullptr &&
           IsDlgButtonChecked(window_, id) == BST_CHECKED;
}

void Win32DialogWindow::set_checked(int id, bool checked) {
    if (is_kind(id, is_checkable_kind) && window_ != nullptr) {
        CheckDlgButton(window_, id, checked ? BST_CHECKED : BST_UNCHECKED);
    }
}

bool Win32DialogWindow::is_enabled(int id) const {
    HWND item = item_handle(id);
    return item != nullptr && IsWindowEnabled(item) != FALSE;
}

void Win32DialogWindow::set_enabled(int id, bool enabled) {
    if (HWND item = item_handle(id)) {
        EnableWindow(item, enabled ? TRUE : FALSE);
    }
}

void Win32DialogWindow::add_list_entry(int id, std::string_view entry) {
    if (is_kind(id, is_list_kind)) {
        const std::wstring wide = to_wide(entry);
        SendMessageW(item_handle(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
}

int Win32DialogWindow::list_entry_count(int id) const {
    if (!is_kind(id, is_list_kind)) {
        return 0;
    }
    const LRESULT count = SendMessageW(item_handle(id), CB_GETCOUNT, 0, 0);
    return count == CB_ERR ? 0 : static_cast<int>(count);
}

int Win32DialogWindow::list_selection(int id) const {
    if (!is_kind(id, is_list_kind)) {
        return -1;
    }
    const LRESULT selection = SendMessageW(item_handle(id), CB_GETCURSEL, 0, 0);
    return selection == CB_ERR ? -1 : static_cast<int>(selection);
}

void Win32DialogWindow::set_list_selection(int id, int index) {
    if (!is_kind(id, is_list_kind)) {
        return;
    }
    // A position outside the list clears the selection and the edit part.
    const int count = list_entry_count(id);
    const int position = index >= 0 && index < count ? index : -1;
    setting_list_text_ = true;
    SendMessageW(item_handle(id), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    setting_list_text_ = false;
}

bool Win32DialogWindow::is_menu_checked(int command) const {
    const UINT state = menu_ != nullptr ? GetMenuState(menu_, command, MF_BYCOMMAND) : 0xFFFFFFFF;
    return state != 0xFFFFFFFF && (state & MF_CHECKED) != 0;
}

void Win32DialogWindow::set_menu_checked(int command, bool checked) {
    if (menu_ != nullptr) {
        CheckMenuItem(menu_, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

bool Win32DialogWindow::is_menu_greyed(int command) const {
    const UINT state = menu_ != nullptr ? GetMenuState(menu_, command, MF_BYCOMMAND) : 0xFFFFFFFF;
    return state != 0xFFFFFFFF && (state & MF_GRAYED) != 0;
}

void Win32DialogWindow::set_menu_greyed(int command, bool greyed) {
    if (menu_ == nullptr) {
        return;
    }
    EnableMenuItem(menu_, command, MF_BYCOMMAND | (greyed ? MF_GRAYED : MF_ENABLED));
    DrawMenuBar(window_);  // an item of the bar itself shows its new state at once
}

void Win32DialogWindow::set_plot(int id, const PlotData& plot) {
    const ControlTemplate* c = control(id);
    if (c != nullptr && c->kind == ControlKind::Plot) {
        show_plot(item_handle(id), plot);
    }
}

// Paints the window and its controls now, without dispatching any message: the status line
// shows while a command holds the window.
void Win32DialogWindow::repaint() {
    if (window_ == nullptr) {
        return;
    }
    RedrawWindow(window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    UpdateWindow(window_);
}

void Win32DialogWindow::end_dialog(int result) {
    ended_ = true;
    if (window_ != nullptr) {
        EndDialog(window_, result);
    }
}

}  // namespace vl::win32gui
