// vlsetup: the setup program. `vlsetup` talks to the adapter on a real serial port;
// `vlsetup --simulate` puts the built-in simulated adapter and controller behind every COM port,
// running in real time, so every window can be tried without hardware. `--lang de|en` (or
// VLSETUP_LANG, or the choice under Optionen) gives the language of the windows.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/kept_sets.h"
#include "app/language_setting.h"
#include "app/shell.h"
#include "backends/backends.h"
#include "core/filled_text.h"
#include "core/lang_flag.h"
#include "core/program_state.h"
#include "core/program_version.h"
#include "gui/program_icon.h"
#include "gui/qt_desktop.h"
#include "gui/qt_start.h"
#include "gui/qt_translation.h"
#include "gui/user_guide.h"
#include "resources/texts.h"
#include "sim/kept_controller.h"
#include "sim/simulator.h"

namespace {

constexpr std::string_view kLangOption = "--lang";
constexpr std::string_view kLangOptionWithValue = "--lang=";

// A line of the program's own on stderr.
void tell(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

void print_usage(std::FILE* to) {
    std::fprintf(to, "%s\n", vl::text(vl::TextId::GuiUsage).data());
}

// The simulated controller starts as the last simulated run (of this program or vlsetup-cli) left
// it, or afresh when reset; it is kept again when the window ends.
int run_simulated(vl::Desktop& desktop, const std::string& start_directory, bool reset) {
    vl::sim::SimOptions options;
    options.real_time = true;
    options.record_trace = false;  // a long interactive run would only pile up line events
    vl::sim::KeptControllerFile kept(vl::sim::default_kept_controller_path());
    if (kept.load(options, reset) == vl::sim::KeptStart::Damaged) {
        tell(vl::filled_text(vl::text(vl::TextId::GuiKeptControllerDamaged),
                             {{"file", kept.path()}}));
    }
    vl::sim::Simulator simulator(options);
    kept.restore_flash(simulator.controller());
    vl::ProgramState state(simulator.serial(), simulator.clock(), desktop, start_directory);
    // The simulator stands behind every COM name, but the ports file and the adapters are real:
    // the port assignment works on them as without --simulate.
    const vl::SystemBackends backends = vl::make_backends(start_directory, vl::FrontEnd::Window);
    vl::wire_backends(state, backends);
    state.sets_directory = vl::default_sets_directory();
    state.help_file = vl::gui::user_guide_path();
    state.simulated = true;
    const int status = vl::start_program(state);
    if (const std::string failure = kept.save(simulator.controller()); !failure.empty()) {
        tell(
            vl::filled_text(vl::text(vl::TextId::GuiKeptControllerNotKept), {{"reason", failure}}));
    }
    return status;
}

// log: where the serial port's trace also goes (--log FILE), "" for nowhere.
int run_on_serial_ports(vl::Desktop& desktop, const std::string& start_directory,
                        const std::string& log) {
    vl::SystemBackends backends = vl::make_backends(start_directory, vl::FrontEnd::Window);
    std::optional<vl::SerialTraceFile> trace;
    if (!log.empty()) {
        trace.emplace(backends, log);
        if (!trace->failure().empty()) {
            tell(vl::filled_text(vl::text(vl::TextId::GuiLogFailed),
                                 {{"file", log}, {"reason", trace->failure()}}));
            return 2;
        }
    }
    vl::ProgramState state(*backends.serial, *backends.clock, desktop, start_directory);
    vl::wire_backends(state, backends);
    state.sets_directory = vl::default_sets_directory();
    state.help_file = vl::gui::user_guide_path();
    return vl::start_program(state);
}

bool has_argument(int argc, char** argv, const char* name, const char* short_name = nullptr) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0 ||
            (short_name != nullptr && std::strcmp(argv[i], short_name) == 0)) {
            return true;
        }
    }
    return false;
}

// The value of --lang ("--lang en" or "--lang=en"), nothing when it is not given; "" when it
// stands last without one, which names no language.
std::optional<std::string> lang_flag(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::optional<std::string> value = vl::lang_flag(arguments);
    if (!value && !arguments.empty() && arguments.back() == kLangOption) {
        value = "";
    }
    return value;
}

// Chooses the language of the run before any window or line of it; false when --lang names
// none (a usage error).
bool choose_language(int argc, char** argv, vl::Language& language) {
    const vl::LanguageStart start = vl::language_at_start(lang_flag(argc, argv));
    if (!start.refusal.empty()) {
        tell("vlsetup: " + start.refusal);
        return false;
    }
    vl::set_current_language(start.language);
    for (const std::string& note : start.notes) {
        tell("vlsetup: " + note);
    }
    language = start.language;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Both answered without a display.
    if (has_argument(argc, argv, "--help", "-h")) {
        print_usage(stdout);
        return 0;
    }
    if (has_argument(argc, argv, "--version")) {
        std::printf("%s\n", vl::version_line("vlsetup").c_str());
        return 0;
    }
    vl::Language language = vl::Language::German;
    if (!choose_language(argc, argv, language)) {
        print_usage(stderr);
        return 2;
    }
    // Qt aborts the process when it finds no screen; say so plainly and end instead.
    if (!vl::gui::display_named()) {
        std::fprintf(stderr, "%s\n", vl::gui::no_display_line().c_str());
        return 1;
    }
    // Takes Qt's own options out of argv; ends the process where the display cannot be reached.
    const auto application = vl::gui::start_application(argc, argv);
    // Qt's own texts in the language of the run. Without the German translation installed they
    // stay English; the program still works.
    static_cast<void>(vl::gui::load_qt_texts(*application, language));
    bool simulate = false;
    bool reset = false;  // the simulated controller starts afresh
    std::string log;     // the serial port's trace also goes into this file
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--simulate") == 0) {
            simulate = true;
        } else if (std::strcmp(argv[i], "--simulate-reset") == 0) {
            simulate = true;
            reset = true;
        } else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            log = argv[++i];
        } else if (argv[i] == kLangOption && i + 1 < argc) {
            ++i;  // chosen before the display was looked for
        } else if (std::string_view(argv[i]).starts_with(kLangOptionWithValue)) {
            continue;
        } else {
            tell(vl::filled_text(vl::text(vl::TextId::GuiUnknownOption), {{"option", argv[i]}}));
            print_usage(stderr);
            return 2;
        }
    }
    QApplication::setApplicationName(QStringLiteral("vlsetup"));
    QGuiApplication::setDesktopFileName(QStringLiteral(VL_APP_ID));
    QApplication::setWindowIcon(vl::gui::program_icon());
    vl::gui::QtDesktop desktop;
    if (simulate) {
        desktop.set_caption_suffix(std::string(vl::text(vl::TextId::GuiSimulationSuffix)));
    }
    const std::string start_directory = vl::find_start_directory();
    return simulate ? run_simulated(desktop, start_directory, reset)
                    : run_on_serial_ports(desktop, start_directory, log);
}
