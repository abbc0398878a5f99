#pragma once
// Every text a window shows: its title, each control's text and list entries, each menu text.
// Asked of each control by message, which also works for the window of another process
// (GetWindowText there gives only the text a control was made with).

#include <windows.h>

#include <string>
#include <vector>

namespace vl::win32gui::testing {

inline std::wstring text_of(HWND control) {
    const auto length = static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    SendMessageW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

namespace detail {

inline BOOL CALLBACK add_control_texts(HWND control, LPARAM data) {
    auto& texts = *reinterpret_cast<std::vector<std::wstring>*>(data);
    texts.push_back(text_of(control));
    wchar_t kind[16] = {};
    GetClassNameW(control, kind, 16);
    if (std::wstring_view(kind) == L"ComboBox") {
        const auto count = SendMessageW(control, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            const auto length =
                static_cast<std::size_t>(SendMessageW(control, CB_GETLBTEXTLEN, i, 0));
            std::wstring entry(length + 1, L'\0');
            SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
            entry.resize(length);
            texts.push_back(entry);
        }
    }
    return TRUE;
}

inline void add_menu_texts(HMENU menu, std::vector<std::wstring>& texts) {
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        texts.push_back(text);
        add_menu_texts(GetSubMenu(menu, i), texts);
    }
}

}  // namespace detail

inline std::vector<std::wstring> window_texts(HWND window) {
    std::vector<std::wstring> texts{text_of(window)};
    EnumChildWindows(window, detail::add_control_texts, reinterpret_cast<LPARAM>(&texts));
    detail::add_menu_texts(GetMenu(window), texts);
    return texts;
}

}  // namespace vl::win32gui::testing
