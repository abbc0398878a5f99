// vlsetup.exe, the program in its native window, under Wine on a COM port that is a
// pseudo-terminal with the simulated adapter and controller behind it (the rig of the COM-port
// tests in tests/win32/host): the settings file in its start directory names COM5, the prefix's
// COM5 leads to the pty, and window_reader.exe clicks "Lesen" in the window and writes out the
// form. The form shows what it shows after a Read on the built-in simulator (--simulate), whose
// controller is the same, and the controller behind the pty saw the reads. With --lang en the
// window shows no German after the Read, and the same values.
//
// Run by with_window_prefix.sh, which gives it a display and a prefix of its own. The
// environment names the pieces (CTest sets it): VL_WINE64 Wine's program, WINEPREFIX the prefix,
// VL_WINDOWS_BUILD the build tree of the Windows programs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sim/controller_presets.h"
#include "tests/e2e/controller_rig.h"
#include "tests/posix/shim/modem_forward_server.h"
#include "tests/support/german_text.h"
#include "tests/win32/host/wine_runner.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A path of the Linux file system as Wine's drive Z: names it.
std::string windows_path(const std::string& path) {
    std::string result = "Z:" + path;
    for (char& c : result) {
        if (c == '/') {
            c = '\\';
        }
    }
    return result;
}

// The form's lines out of a window_reader run's output ("<id> '<text>'..."), without anything
// else Wine may have written, with Unix line ends.
std::string form_lines(const std::string& output) {
    static const std::regex form_line("^[0-9]+ '.*$");
    std::istringstream in(output);
    std::string line;
    std::string form;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // a Windows program's line end
        }
        if (std::regex_match(line, form_line)) {
            form += line + "\n";
        }
    }
    return form;
}

// Every text a window_reader run saw the window show: the form's lines and its "shown" lines.
std::vector<std::string> shown_texts(const std::string& output) {
    static const std::regex shown_line("^(shown|[0-9]+) '(.*)'.*$");
    std::istringstream in(output);
    std::string line;
    std::vector<std::string> texts;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::smatch match;
        if (std::regex_match(line, match, shown_line)) {
            texts.push_back(match[2]);
        }
    }
    return texts;
}

TEST(WineWindowPort, LesenOnCom5ShowsTheSimulatorsValues) {
    // The German window is the one without a choice: none from the environment of the run.
    ::unsetenv("VLSETUP_LANG");
    const WineSetup setup{variable("VL_WINE64"), variable("WINEPREFIX"),
                          variable("VL_WINDOWS_BUILD")};
    ASSERT_TRUE(setup.complete())
        << "VL_WINE64, WINEPREFIX and VL_WINDOWS_BUILD name the pieces (set by CTest)";
    e2e::ControllerRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    ASSERT_TRUE(rig.start_forwarded()) << rig.failure();
    ModemForwardServer server(
        [&rig](unsigned long request, int& bits) { return rig.answer_forwarded(request, bits); });
    ASSERT_TRUE(server.ok()) << server.failure();
    const Com5Link com5(setup, rig.pty().slave_path());

    const std::string reader = windows_path(setup.build + "/tests/win32gui/window_reader.exe");
    const std::string program = windows_path(setup.build + "/win32gui/vlsetup.exe");
    const auto run_reader = [&](const std::string& directory, std::vector<std::string> args) {
        std::vector<std::string> argv{setup.wine, reader, program};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_forwarded(directory, argv, rig.pty().slave_path(), server.socket_path());
    };

    const std::string simulated_directory = rig.start_directory() + "/simulated";
    fs::create_directory(simulated_directory);
    const ProgramRun simulated = run_reader(simulated_directory, {"--simulate"});
    ASSERT_EQ(simulated.exit_code, 0) << simulated.output;
    const std::string expected = form_lines(simulated.output);
    ASSERT_NE(expected.find("V 10.11-1F"), std::string::npos) << simulated.output;

    // The port text at the start of the settings file; the program fills in the rest.
    std::ofstream(rig.start_directory() + "/vlsetup.cfg", std::ios::binary) << "COM5";
    const ProgramRun on_com5 = run_reader(rig.start_directory(), {});
    ASSERT_EQ(on_com5.exit_code, 0) << on_com5.output;
    EXPECT_EQ(form_lines(on_com5.output), expected);
    const std::string log =
        rig.with_controller([](sim::SimController& c) { return c.command_log_text(); });
    EXPECT_NE(log.find("spi read 13"), std::string::npos) << log;
    EXPECT_GT(server.requests(), 0) << "the modem lines went through the shim";
    EXPECT_EQ(file_text(rig.start_directory() + "/vlsetup.cfg").substr(0, 4), "COM5");

    const std::string english_directory = rig.start_directory() + "/english";
    fs::create_directory(english_directory);
    const ProgramRun english = run_reader(english_directory, {"--simulate", "--lang", "en"});
    ASSERT_EQ(english.exit_code, 0) << english.output;
    const std::vector<std::string> texts = shown_texts(english.output);
    ASSERT_GT(texts.size(), 60u) << english.output;  // the form, its labels, lists and menus
    for (const std::string& text : texts) {
        EXPECT_EQ(german_in(text), "") << text;
    }
    EXPECT_NE(english.output.find("'V 10.11-1F'"), std::string::npos) << english.output;
    EXPECT_NE(english.output.find("shown 'Read'"), std::string::npos) << english.output;
}

}  // namespace
}  // namespace vl::test
