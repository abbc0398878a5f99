// vlsetup.exe: the setup program in its native Win32 window. `vlsetup` talks to the adapter on a
// COM port; `vlsetup --simulate` puts the built-in simulated adapter and controller behind every
// COM port, running in real time, so every window can be tried without hardware. `--lang de|en`
// chooses the language of the run before VLSETUP_LANG and the settings file do.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/kept_sets.h"
#include "app/shell.h"
#include "backends/backends.h"
#include "core/program_state.h"
#include "sim/simulator.h"
#include "win32gui/wide_text.h"
#include "win32gui/win32_desktop.h"
#include "win32gui/window_start.h"

namespace {

int run_simulated(vl::Desktop& desktop, const std::string& start_directory) {
    vl::sim::SimOptions options;
    options.real_time = true;
    options.record_trace = false;  // a long interactive run would only pile up line events
    vl::sim::Simulator simulator(options);
    vl::ProgramState state(simulator.serial(), simulator.clock(), desktop, start_directory);
    state.sets_directory = vl::default_sets_directory();
    return vl::start_program(state);
}

int run_on_serial_ports(vl::Desktop& desktop, const std::string& start_directory) {
    const vl::SystemBackends backends = vl::make_backends(start_directory, vl::FrontEnd::Window);
    vl::ProgramState state(*backends.serial, *backends.clock, desktop, start_directory);
    vl::wire_backends(state, backends);
    state.sets_directory = vl::default_sets_directory();
    return vl::start_program(state);
}

// The arguments after the program's name, as UTF-8.
std::vector<std::string> arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        result.push_back(vl::win32gui::from_wide(wide[i]));
    }
    LocalFree(wide);
    return result;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const vl::win32gui::WindowStart start = vl::win32gui::read_window_start(arguments());
    if (start.answer) {
        MessageBoxW(nullptr, vl::win32gui::to_wide(start.answer->text).c_str(),
                    vl::win32gui::to_wide(vl::text(vl::TextId::WinCaption)).c_str(),
                    MB_OK | (start.answer->error ? MB_ICONERROR : 0));
        return start.answer->exit_code;
    }
    // Where a console or a redirection takes them; a box at every start would be too much for
    // a choice that was only passed over.
    for (const std::string& note : start.notes) {
        std::fprintf(stderr, "vlsetup: %s\n", note.c_str());
    }
    vl::set_current_language(start.language);  // before any window or message
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    vl::win32gui::Win32Desktop desktop;
    const std::string start_directory = vl::find_start_directory();
    return start.simulate ? run_simulated(desktop, start_directory)
                          : run_on_serial_ports(desktop, start_directory);
}
