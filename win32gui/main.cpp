// vlsetup.exe: the setup program in its native Win32 window. `vlsetup` talks to the adapter on a
// COM port; `vlsetup --simulate` puts the built-in simulated adapter and controller behind every
// COM port, running in real time, so every window can be tried without hardware.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/kept_sets.h"
#include "app/shell.h"
#include "backends/backends.h"
#include "core/program_state.h"
#include "sim/simulator.h"
#include "win32gui/wide_text.h"
#include "win32gui/win32_desktop.h"

namespace {

constexpr const wchar_t* kCaption = L"vlsetup";
constexpr const wchar_t* kUsage = L"usage: vlsetup [--simulate]\n";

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
    bool simulate = false;
    for (const std::string& argument : arguments()) {
        if (argument == "--simulate") {
            simulate = true;
        } else {
            // A program without a console answers in a box.
            const bool help = argument == "--help" || argument == "-h" || argument == "/?";
            const std::wstring text = help ? std::wstring(kUsage)
                                           : L"vlsetup: unknown option '" +
                                                 vl::win32gui::to_wide(argument) + L"'\n" + kUsage;
            MessageBoxW(nullptr, text.c_str(), kCaption, MB_OK | (help ? 0 : MB_ICONERROR));
            return help ? 0 : 2;
        }
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    vl::win32gui::Win32Desktop desktop;
    const std::string start_directory = vl::find_start_directory();
    return simulate ? run_simulated(desktop, start_directory)
                    : run_on_serial_ports(desktop, start_directory);
}
