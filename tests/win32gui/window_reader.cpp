// window_reader.exe PROGRAM [ARGS...]: the user of a vlsetup.exe run in another process. Starts
// PROGRAM in the current directory, waits for its main window, clicks "Lesen", writes what the
// form then shows to stdout (one line per numbered control: text, check, enabled state, list
// selection), then every text the window shows (its title, each control's text and list
// entries, each menu text: "shown '<text>'"), clicks "Ende" and ends with the program's exit
// code; 90 when the window never showed, 91 when a step did not finish in time.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "resources/templates.h"
#include "tests/win32gui/window_texts.h"
#include "win32gui/wide_text.h"

namespace {

using vl::win32gui::from_wide;
using vl::win32gui::testing::text_of;

constexpr const wchar_t* kMainCaption = L"Varlo - Tork4  Setup ";
constexpr DWORD kShowLimitMs = 60000;
constexpr UINT kStepLimitMs = 60000;

struct Search {
    DWORD process = 0;
    HWND found = nullptr;
};

BOOL CALLBACK match_main_window(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    if (process == search->process && IsWindowVisible(window) &&
        std::wstring_view(caption) == kMainCaption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND wait_for_main_window(DWORD process, HANDLE handle) {
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < kShowLimitMs) {
        Search search{process};
        EnumWindows(match_main_window, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        if (WaitForSingleObject(handle, 50) == WAIT_OBJECT_0) {
            return nullptr;  // the program ended first
        }
    }
    return nullptr;
}

// A click on the button as the button reports it to its dialog, handled in full by the program
// before this returns. (BM_CLICK needs the mouse capture, which another process does not get.)
bool click(HWND window, int id) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(window, id)), SMTO_NORMAL,
                               kStepLimitMs, &ignored) != 0;
}

std::string control_line(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    const std::wstring text = text_of(control);
    wchar_t kind[16] = {};
    GetClassNameW(control, kind, 16);
    std::string line = std::to_string(id) + " '" + from_wide(text) + "'";
    if (std::wstring_view(kind) == L"Button" &&
        SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        line += " checked";
    }
    if (!IsWindowEnabled(control)) {
        line += " disabled";
    }
    if (std::wstring_view(kind) == L"ComboBox") {
        line += " list " + std::to_string(SendMessageW(control, CB_GETCURSEL, 0, 0));
    }
    return line;
}

void write_form(HWND window) {
    for (const vl::ControlTemplate& control :
         vl::find_dialog_template(vl::ids::kMainDialog)->controls) {
        if (control.id > 0) {
            std::printf("%s\n", control_line(window, control.id).c_str());
        }
    }
    std::fflush(stdout);
}

void write_shown_texts(HWND window) {
    for (const std::wstring& text : vl::win32gui::testing::window_texts(window)) {
        std::printf("shown '%s'\n", from_wide(text).c_str());
    }
    std::fflush(stdout);
}

std::wstring command_line(int count, wchar_t** arguments) {
    std::wstring line;
    for (int i = 1; i < count; ++i) {
        line += (i > 1 ? L" \"" : L"\"") + std::wstring(arguments[i]) + L"\"";
    }
    return line;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    if (count < 2) {
        std::fputs("usage: window_reader PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    std::wstring line = command_line(count, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(arguments[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program)) {
        std::fprintf(stderr, "%s could not be started\n", from_wide(arguments[1]).c_str());
        return 2;
    }
    CloseHandle(program.hThread);
    HWND window = wait_for_main_window(program.dwProcessId, program.hProcess);
    int result = 0;
    if (window == nullptr) {
        std::fputs("the main window did not show\n", stderr);
        result = 90;
    } else if (!click(window, vl::ids::kReadButton)) {
        std::fputs("the Read did not finish in time\n", stderr);
        result = 91;
    } else {
        write_form(window);
        write_shown_texts(window);
        click(window, vl::ids::kCancel);
    }
    if (WaitForSingleObject(program.hProcess, kStepLimitMs) != WAIT_OBJECT_0) {
        std::fputs("the program did not end in time\n", stderr);
        TerminateProcess(program.hProcess, 1);
        result = result != 0 ? result : 91;
    }
    DWORD exit_code = 0;
    GetExitCodeProcess(program.hProcess, &exit_code);
    CloseHandle(program.hProcess);
    return result != 0 ? result : static_cast<int>(exit_code);
}
