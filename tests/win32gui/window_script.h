#pragma once
// Runs a real modal dialog and a test's script inside it: the script starts from the dialog's
// own message loop once the window stands, as the user's actions would, and the dialog ends
// after it.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/dialog_window.h"
#include "win32gui/win32_dialog_window.h"

namespace vl::win32gui::testing {

using WindowScript = std::function<void(Win32DialogWindow&)>;

// Handles every message that is waiting, through the dialog manager as the modal loop does.
inline void pump_messages(HWND dialog) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// A key pressed while the dialog has the focus, handled as the modal loop handles it.
inline void press_key(Win32DialogWindow& window, WPARAM key) {
    SetFocus(window.handle());
    PostMessageW(window.handle(), WM_KEYDOWN, key, 1);
    PostMessageW(window.handle(), WM_KEYUP, key, 0xC0000001);
    pump_messages(window.handle());
}

namespace detail {

struct ScriptRun {
    Win32DialogWindow* window = nullptr;
    const WindowScript* script = nullptr;
    bool ran = false;
};
inline ScriptRun* current_run = nullptr;
inline constexpr UINT_PTR kScriptTimer = 0x5C17;

// The modal loop shows the dialog once its queue is empty, which may come after the first
// timer: the script waits for the window to stand, as the user does.
inline void CALLBACK run_script(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    if (!IsWindowVisible(dialog)) {
        return;  // the timer comes again
    }
    KillTimer(dialog, timer);
    ScriptRun* run = current_run;
    if (run == nullptr || run->window == nullptr) {
        return;
    }
    run->ran = true;
    (*run->script)(*run->window);
    run->window->end_dialog(0);
}

// Starts the script once the dialog's loop runs; the test's handler does the rest.
class ScriptedHandler : public DialogHandler {
  public:
    explicit ScriptedHandler(DialogHandler& inner) : inner_(inner) {}
    void on_init(DialogWindow& window) override {
        inner_.on_init(window);
        SetTimer(Win32DialogWindow::handle_of(&window), kScriptTimer, 10, run_script);
    }
    void on_command(DialogWindow& window, int command) override {
        inner_.on_command(window, command);
    }

  private:
    DialogHandler& inner_;
};

}  // namespace detail

// Runs dialog dialog_id with handler and the script; returns the dialog's result. A dialog that
// never came up to run the script fails the test.
inline int run_dialog_script(int dialog_id, DialogHandler& handler, const WindowScript& script) {
    detail::ScriptedHandler scripted(handler);
    Win32DialogWindow window(dialog_id, &scripted);
    detail::ScriptRun run{&window, &script};
    detail::current_run = &run;
    const int result = window.run(nullptr);
    detail::current_run = nullptr;
    EXPECT_TRUE(run.ran) << "dialog " << dialog_id << " did not come up (result " << result << ")";
    return result;
}

}  // namespace vl::win32gui::testing
