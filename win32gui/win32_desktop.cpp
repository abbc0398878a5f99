// Desktop services on Win32. Texts arrive as UTF-8 and go to the wide-character calls.

#include "win32gui/win32_desktop.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "resources/texts.h"
#include "win32/parallel_port.h"
#include "win32gui/wide_text.h"
#include "win32gui/win32_dialog_window.h"

namespace vl::win32gui {
namespace {

// Room for a chosen path: the longest path the wide file calls take.
constexpr DWORD kPathRoom = 32768;

// A box without an owner still keeps the program's windows from taking commands while it is
// open, as every modal box of the program does.
UINT owner_flags(HWND owner) {
    return owner != nullptr ? 0 : MB_TASKMODAL;
}

// The buttons of a message box speak the language of the run, not the system's: a hook of this
// thread renames them as the box becomes active, before it shows, and goes with the box.
class BoxButtonNames {
  public:
    BoxButtonNames() : hook_(SetWindowsHookExW(WH_CBT, rename, nullptr, GetCurrentThreadId())) {
        current_ = hook_;
    }
    ~BoxButtonNames() {
        if (current_ != nullptr) {
            UnhookWindowsHookEx(current_);
            current_ = nullptr;
        }
    }
    BoxButtonNames(const BoxButtonNames&) = delete;
    BoxButtonNames& operator=(const BoxButtonNames&) = delete;

  private:
    static LRESULT CALLBACK rename(int code, WPARAM wparam, LPARAM lparam) {
        if (code == HCBT_ACTIVATE && current_ != nullptr) {
            HWND box = reinterpret_cast<HWND>(wparam);
            SetDlgItemTextW(box, IDOK, to_wide(text(TextId::GuiOkButton)).c_str());
            SetDlgItemTextW(box, IDCANCEL, to_wide(text(TextId::GuiCancelButton)).c_str());
            UnhookWindowsHookEx(current_);  // the first window a box activates is itself
            current_ = nullptr;
        }
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }

    HHOOK hook_;
    static thread_local inline HHOOK current_ = nullptr;
};

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// The task dialog comes with version 6 of the common controls, which the program's manifest
// asks for; without it (an older system, a program without the manifest) there is none.
TaskDialogIndirectFunction task_dialog() {
    static const auto function = [] {
        HMODULE controls = LoadLibraryW(L"comctl32.dll");
        FARPROC found =
            controls != nullptr ? GetProcAddress(controls, "TaskDialogIndirect") : nullptr;
        return reinterpret_cast<TaskDialogIndirectFunction>(reinterpret_cast<void*>(found));
    }();
    return function;
}

// "*.csv" asks for ".csv" on a name typed without an extension; nothing for other patterns.
std::wstring default_extension(const FileChoice& choice) {
    const std::string& pattern = choice.filter_pattern;
    if (pattern.size() > 2 && pattern.starts_with("*.") &&
        pattern.find_first_of(" ;*?", 2) == std::string::npos) {
        return to_wide(pattern.substr(2));
    }
    return {};
}

struct Chooser {
    std::wstring title;
    std::wstring filter;
    std::wstring extension;
    std::vector<wchar_t> path = std::vector<wchar_t>(kPathRoom, L'\0');
    OPENFILENAMEW dialog{};

    Chooser(DialogWindow* owner, const FileChoice& choice, DWORD flags)
        : title(to_wide(choice.title)),
          filter(chooser_filter(choice)),
          extension(default_extension(choice)) {
        dialog.lStructSize = sizeof(dialog);
        dialog.hwndOwner = Win32DialogWindow::handle_of(owner);
        dialog.lpstrFilter = filter.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = path.data();
        dialog.nMaxFile = kPathRoom;
        dialog.lpstrTitle = title.c_str();
        dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
        dialog.Flags = flags | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    }
    std::optional<std::string> chosen(BOOL ok) const {
        if (!ok || path[0] == L'\0') {
            return std::nullopt;
        }
        return from_wide(path.data());
    }
};

// The pointer messages of touch and pen, from WM_NCPOINTERUPDATE to WM_POINTERHWHEEL; the
// headers name them only for programs that require Windows 8.
constexpr UINT kFirstPointerMessage = 0x0241;
constexpr UINT kLastPointerMessage = 0x024F;

bool is_in(UINT message, UINT first, UINT last) {
    return message >= first && message <= last;
}

}  // namespace

MessageResult Win32Desktop::message_box(DialogWindow* owner, const std::string& text,
                                        const std::string& caption, MessageButtons buttons) {
    HWND window = Win32DialogWindow::handle_of(owner);
    const UINT kind = buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    const BoxButtonNames names;
    const int pressed = MessageBoxW(window, to_wide(text).c_str(), to_wide(caption).c_str(),
                                    kind | owner_flags(window));
    return pressed == IDCANCEL && buttons == MessageButtons::OkCancel ? MessageResult::Cancel
                                                                      : MessageResult::Ok;
}

void Win32Desktop::detailed_message_box(DialogWindow* owner, const std::string& text,
                                        const std::string& caption, const std::string& detail) {
    TaskDialogIndirectFunction show = task_dialog();
    if (show == nullptr || detail.empty()) {
        message_box(owner, detail.empty() ? text : text + "\n\n" + detail, caption,
                    MessageButtons::Ok);
        return;
    }
    const std::wstring wide_text = to_wide(text);
    const std::wstring wide_caption = to_wide(caption);
    const std::wstring wide_detail = to_wide(detail);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = Win32DialogWindow::handle_of(owner);
    // The detail says why and what to do next: it is shown open, and can be folded away.
    config.dwFlags = TDF_EXPANDED_BY_DEFAULT | TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = wide_caption.c_str();
    config.pszContent = wide_text.c_str();
    config.pszExpandedInformation = wide_detail.c_str();
    const std::wstring hide = to_wide(vl::text(TextId::WinHideDetail));
    const std::wstring show_detail = to_wide(vl::text(TextId::WinShowDetail));
    config.pszExpandedControlText = hide.c_str();
    config.pszCollapsedControlText = show_detail.c_str();
    if (FAILED(show(&config, nullptr, nullptr, nullptr))) {
        message_box(owner, text + "\n\n" + detail, caption, MessageButtons::Ok);
    }
}

void Win32Desktop::beep() {
    MessageBeep(MB_OK);
}

int Win32Desktop::run_dialog(int dialog_id, DialogWindow* owner, DialogHandler& handler) {
    Win32DialogWindow window(dialog_id, &handler);
    return window.run(Win32DialogWindow::handle_of(owner));
}

std::optional<std::string> Win32Desktop::choose_file(DialogWindow* owner,
                                                     const FileChoice& choice) {
    Chooser chooser(owner, choice, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    return chooser.chosen(GetOpenFileNameW(&chooser.dialog));
}

std::optional<std::string> Win32Desktop::choose_save_file(DialogWindow* owner,
                                                          const FileChoice& choice) {
    Chooser chooser(owner, choice, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    return chooser.chosen(GetSaveFileNameW(&chooser.dialog));
}

void Win32Desktop::open_url(const std::string& url) {
    // Not checked: nothing is shown when the page cannot be opened.
    ShellExecuteW(nullptr, L"open", to_wide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32Desktop::dispatch_pending_events() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));  // for the loop that waits for it
            return;
        }
        if (is_user_input(message)) {
            continue;  // taken in and dropped: the user sees the click refused, not delayed
        }
        HWND dialog = GetAncestor(message.hwnd, GA_ROOT);
        if (dialog == nullptr || !IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool Win32Desktop::parallel_port_usable() const {
    // The Windows 9x family, which a 64-bit program never meets; the extended version record
    // first, the plain one where that is refused.
    OSVERSIONINFOEXW extended{};
    extended.dwOSVersionInfoSize = sizeof(extended);
    OSVERSIONINFOW plain{};
    plain.dwOSVersionInfoSize = sizeof(plain);
    DWORD platform = 0;
    if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended))) {
        platform = extended.dwPlatformId;
    } else if (GetVersionExW(&plain)) {
        platform = plain.dwPlatformId;
    }
    if (platform == VER_PLATFORM_WIN32_WINDOWS) {
        return true;
    }
    // The port driver's library is only looked for in the system directory, never loaded.
    return win32::parallel_port_driver_present();
}

bool is_user_input(const MSG& message) {
    const UINT m = message.message;
    if (is_in(m, WM_KEYFIRST, WM_KEYLAST)) {
        return true;
    }
    // The pointer moving over a window is no action; its buttons and wheel are.
    if (is_in(m, WM_MOUSEFIRST, WM_MOUSELAST)) {
        return m != WM_MOUSEMOVE;
    }
    if (is_in(m, WM_NCLBUTTONDOWN, WM_NCXBUTTONDBLCLK)) {
        // The close box still closes: the window keeps the request for after the job.
        return message.wParam != HTCLOSE;
    }
    // Touch, and the pointer messages of touch and pen.
    return m == WM_TOUCH || is_in(m, kFirstPointerMessage, kLastPointerMessage);
}

std::wstring chooser_filter(const FileChoice& choice) {
    const bool label_shows_pattern =
        choice.filter_label.find(choice.filter_pattern) != std::string::npos;
    const std::string shown = label_shows_pattern
                                  ? choice.filter_label
                                  : choice.filter_label + " (" + choice.filter_pattern + ")";
    std::wstring filter = to_wide(shown);
    filter += L'\0';
    filter += to_wide(choice.filter_pattern);
    filter += L'\0';
    return filter;  // the string's own end is the second zero of the last pair
}

}  // namespace vl::win32gui
