// The whole program through the real Win32 window over the simulated controller: "Lesen" fills
// the form exactly as it fills the in-memory form, a Write that its checks refuse shows the
// refusal in a box owned by the main window, and "Ende" ends the program. In English neither
// the window after the Read nor the box, its buttons among them, shows German. The language
// chosen under Optionen is kept for the next start. Also saves a picture
// of the main window as the Read leaves it (in the build tree; `make windows-screenshot` puts it
// into docs/ for the README).

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/language_setting.h"
#include "app/shell.h"
#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "params/write_parameters.h"
#include "resources/ids.h"
#include "resources/texts.h"
#include "sim/simulator.h"
#include "tests/support/german_text.h"
#include "tests/win32/temp_folder.h"
#include "tests/win32/variable_scope.h"
#include "tests/win32gui/window_texts.h"
#include "win32gui/wide_text.h"
#include "win32gui/win32_desktop.h"
#include "win32gui/win32_dialog_window.h"

namespace vl::win32gui {
namespace {

// A start directory of its own for each run, so that the settings file starts new.
class FreshStartDirectory {
  public:
    FreshStartDirectory() {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        wchar_t name[MAX_PATH] = {};
        GetTempFileNameW(base, L"vls", 0, name);
        DeleteFileW(name);
        CreateDirectoryW(name, nullptr);
        path_ = name;
    }
    ~FreshStartDirectory() {
        for (const wchar_t* file : {L"\\vlsetup.cfg"}) {
            DeleteFileW((path_ + file).c_str());
        }
        RemoveDirectoryW(path_.c_str());
    }
    std::string path() const { return from_wide(path_); }

  private:
    std::wstring path_;
};

// What the form shows: every numbered control's text, check, enabled state and list selection,
// and the menu's check marks and greyed items.
struct FormState {
    std::vector<std::string> lines;
    bool operator==(const FormState&) const = default;
};

void PrintTo(const FormState& state, std::ostream* out) {
    for (const std::string& line : state.lines) {
        *out << "\n  " << line;
    }
}

FormState form_state(const DialogWindow& window) {
    FormState state;
    const DialogTemplate& main = *find_dialog_template(ids::kMainDialog);
    for (const ControlTemplate& control : main.controls) {
        if (control.id > 0) {
            state.lines.push_back(std::to_string(control.id) + " '" + window.item_text(control.id) +
                                  "'" + (window.is_checked(control.id) ? " checked" : "") +
                                  (window.is_enabled(control.id) ? "" : " disabled") + " list " +
                                  std::to_string(window.list_selection(control.id)));
        }
    }
    for (const MenuEntryTemplate& entry : find_menu_template(ids::kMainMenu)->entries) {
        for (const MenuItemTemplate& item : entry.items) {
            state.lines.push_back("menu " + std::to_string(item.command) +
                                  (window.is_menu_checked(item.command) ? " checked" : "") +
                                  (window.is_menu_greyed(item.command) ? " greyed" : ""));
        }
    }
    return state;
}

// The full-speed pulse that the Write check refuses, typed as the user types it.
constexpr const char* kFullSpeedTooLong = "2,5";

struct HeadlessRun {
    FormState after_read;
    std::vector<headless::RecordedMessage> messages;
};

HeadlessRun run_headless() {
    FreshStartDirectory start_directory;
    sim::Simulator simulator;
    headless::ScriptedDesktop desktop;
    ProgramState state(simulator.serial(), simulator.clock(), desktop, start_directory.path());
    HeadlessRun run;
    desktop.queue_dialog_script(ids::kMainDialog, [&](headless::HeadlessForm& form) {
        form.click(ids::kReadButton);
        run.after_read = form_state(form);
        form.type_text(ids::kFullSpeedField, kFullSpeedTooLong);
        form.click(ids::kWriteButton);
        form.click(ids::kCancel);
    });
    EXPECT_EQ(start_program(state), 0);
    run.messages = desktop.messages();
    return run;
}

// --- the Win32 window ---

struct SeenBox {
    std::string caption;
    std::string text;
    bool owned_by_main_window = false;
    std::vector<std::string> buttons;  // OK's text, and Cancel's where the box has one
};

// The user of the Win32 run: acts once the main window stands, and closes every box that opens
// meanwhile, noting what it said.
struct Win32User {
    ProgramState* state = nullptr;
    std::function<void(Win32DialogWindow&)> script;
    // Acts in a dialog the program opens instead of closing it as a box; false for a box.
    std::function<bool(HWND dialog)> in_dialog;
    bool acted = false;
    std::vector<SeenBox> boxes;
};
Win32User* current_user = nullptr;

HWND main_window_handle() {
    return current_user != nullptr && current_user->state != nullptr
               ? Win32DialogWindow::handle_of(current_user->state->main_window)
               : nullptr;
}

BOOL CALLBACK close_box(HWND window, LPARAM) {
    HWND main = main_window_handle();
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    if (window == main || std::wstring_view(kind) != L"#32770" || !IsWindowVisible(window)) {
        return TRUE;
    }
    if (current_user->in_dialog && current_user->in_dialog(window)) {
        return TRUE;
    }
    wchar_t text[512] = {};
    GetDlgItemTextW(window, 0xFFFF, text, 512);  // the message of a message box
    SeenBox box{
        from_wide(window_text(window)), from_wide(text), GetWindow(window, GW_OWNER) == main, {}};
    for (const int button : {IDOK, IDCANCEL}) {
        if (HWND item = GetDlgItem(window, button)) {
            box.buttons.push_back(from_wide(testing::text_of(item)));
        }
    }
    current_user->boxes.push_back(box);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

void CALLBACK look_for_boxes(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), close_box, 0);
}

void CALLBACK act_when_shown(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND main = main_window_handle();
    if (main == nullptr || !IsWindowVisible(main) || current_user->acted) {
        return;
    }
    KillTimer(nullptr, timer);
    current_user->acted = true;
    current_user->script(*dynamic_cast<Win32DialogWindow*>(current_user->state->main_window));
}

void click(Win32DialogWindow& window, int id) {
    SendMessageW(window.item_handle(id), BM_CLICK, 0, 0);
}

// A picture of the window with its frame, as a 24-bit BMP file.
void save_picture(HWND window, const std::wstring& path) {
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    const int row = (width * 3 + 3) / 4 * 4;
    std::vector<char> pixels(static_cast<std::size_t>(row) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    if (FILE* out = _wfopen(path.c_str(), L"wb")) {
        std::fwrite(&file, sizeof(file), 1, out);
        std::fwrite(&info, sizeof(info), 1, out);
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
}

// Runs the program in its window over a fresh simulator, the script acting once the main window
// stands; the boxes closed meanwhile. The program ends with 0 and leaves no main window.
std::vector<SeenBox> run_in_window(const std::function<void(Win32DialogWindow&)>& script,
                                   decltype(Win32User::in_dialog) in_dialog = {}) {
    FreshStartDirectory start_directory;
    sim::Simulator simulator;
    Win32Desktop desktop;
    ProgramState state(simulator.serial(), simulator.clock(), desktop, start_directory.path());
    Win32User user;
    user.state = &state;
    user.script = script;
    user.in_dialog = std::move(in_dialog);
    current_user = &user;
    const UINT_PTR act = SetTimer(nullptr, 0, 20, act_when_shown);
    const UINT_PTR boxes = SetTimer(nullptr, 0, 20, look_for_boxes);
    EXPECT_EQ(start_program(state), 0);
    KillTimer(nullptr, act);
    KillTimer(nullptr, boxes);
    current_user = nullptr;
    EXPECT_TRUE(user.acted) << "the main window never showed";
    EXPECT_EQ(state.main_window, nullptr);
    return user.boxes;
}

TEST(Win32Program, ReadFillsTheFormAsTheInMemoryFormAndAWriteCheckShowsItsRefusal) {
    const HeadlessRun expected = run_headless();
    ASSERT_EQ(expected.messages.size(), 1u);

    FormState after_read;
    const std::vector<SeenBox> boxes = run_in_window([&](Win32DialogWindow& window) {
        EXPECT_EQ(from_wide(window_text(window.handle())), "Varlo - Tork4  Setup ");
        click(window, ids::kReadButton);
        EXPECT_TRUE(window.is_enabled(ids::kWriteButton));
        EXPECT_FALSE(window.item_text(ids::kVersionField).empty());
        after_read = form_state(window);
#ifdef VL_SCREENSHOT_DIR
        save_picture(window.handle(), to_wide(VL_SCREENSHOT_DIR "/screenshot-windows.bmp"));
#endif
        window.set_item_text(ids::kFullSpeedField, kFullSpeedTooLong);
        click(window, ids::kWriteButton);
        click(window, ids::kCancel);
    });

    EXPECT_EQ(after_read, expected.after_read);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, expected.messages[0].caption);
    EXPECT_EQ(boxes[0].text, expected.messages[0].text);
    EXPECT_EQ(boxes[0].text, kFullSpeedRange.str());
    EXPECT_TRUE(boxes[0].owned_by_main_window);
    EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"OK"});
}

TEST(Win32Program, InEnglishTheWindowAfterAReadAndTheWriteChecksBoxShowNoGerman) {
    LanguageScope english(Language::English);
    std::vector<std::string> shown;
    const std::vector<SeenBox> boxes = run_in_window([&](Win32DialogWindow& window) {
        click(window, ids::kReadButton);
        EXPECT_FALSE(window.item_text(ids::kVersionField).empty());
        for (const std::wstring& text : testing::window_texts(window.handle())) {
            shown.push_back(from_wide(text));
        }
        window.set_item_text(ids::kFullSpeedField, kFullSpeedTooLong);
        click(window, ids::kWriteButton);
        click(window, ids::kCancel);
    });

    const DialogTemplate& main = *find_dialog_template(ids::kMainDialog);
    EXPECT_NE(std::find(shown.begin(), shown.end(), find_control(main, ids::kReadButton)->english),
              shown.end());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kFullSpeedRange.str());
    shown.push_back(boxes[0].caption);
    shown.push_back(boxes[0].text);
    shown.insert(shown.end(), boxes[0].buttons.begin(), boxes[0].buttons.end());
    for (const std::string& text : shown) {
        EXPECT_EQ(test::german_in(text), "") << text;
    }
}

// Optionen > Sprache / Language in the window: English chosen and OK, the box says in English
// that it counts from the next start, and the next start speaks English.
TEST(Win32Program, TheLanguageChosenUnderOptionenIsKeptForTheNextStart) {
    const win32::TempFolder config;
    const win32::VariableScope app_data(L"APPDATA", to_wide(config.path()));
    const win32::VariableScope variable(L"VLSETUP_LANG", L"");
    bool chose = false;
    const std::vector<SeenBox> boxes = run_in_window(
        [](Win32DialogWindow& window) {
            SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(ids::kMenuLanguage, 0), 0);
            click(window, ids::kCancel);
        },
        [&](HWND dialog) {
            // Known by its choice: the box after it has the same caption.
            if (GetDlgItem(dialog, ids::kLanguageEnglish) == nullptr) {
                return false;
            }
            if (!chose) {
                SendMessageW(GetDlgItem(dialog, ids::kLanguageEnglish), BM_CLICK, 0, 0);
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(ids::kOk, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, ids::kOk)));
                chose = true;
            }
            return true;
        });
    EXPECT_TRUE(chose) << "the language dialog never showed";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text_in(Language::English, TextId::LanguageNextStart));
    EXPECT_TRUE(boxes[0].owned_by_main_window);
    EXPECT_EQ(language_at_start(std::nullopt).language, Language::English);
}

}  // namespace
}  // namespace vl::win32gui
