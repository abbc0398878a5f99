// Parameter set files and the kept sets in a folder whose name is not ASCII, as a user's profile
// often is ("C:\Users\Müller"): the program's UTF-8 paths reach Windows as the names they are,
// so a set there is read and loaded, and keeping a set removes the oldest beyond the number kept.
// The command line program takes such a name from its wide command line. The files are made and
// looked at with the system's own wide calls, not the services under test.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>

#include "app/kept_sets.h"
#include "app/param_set_file.h"
#include "app/param_set_menu.h"
#include "core/program_state.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "params/param_set.h"
#include "resources/ids.h"
#include "sim/simulator.h"
#include "tests/win32/temp_folder.h"
#include "win32/wide_text.h"

namespace vl::win32 {
namespace {

// "Müller" and "für" in UTF-8.
constexpr const char* kUserFolder = "M\xC3\xBCller";
constexpr const char* kSetName = "Satz f\xC3\xBCr Segler.json";

ParamSet sample_set(int control_speed) {
    ParamSet set;
    set.source = {0x1011, 0x1F, 16, "V 10.11-1F"};
    set.full_speed_ms = 1.95;
    set.neutral_ms = 1.5;
    set.stop_ms = 1.1;
    set.timing = 5;
    set.control_speed = control_speed;
    set.startup_power = 25;
    set.switching = 1;
    set.undervoltage_mode = 2;
    set.signal_tolerance = 0;
    return set;
}

void write_by_wide_name(const std::string& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(to_wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    CloseHandle(file);
}

bool there_by_wide_name(const std::string& path) {
    return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A folder named like a German user's profile, inside a fresh temporary folder.
class UserFolder : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        ASSERT_TRUE(CreateDirectoryW(to_wide(path_).c_str(), nullptr)) << path_;
    }

    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

    TempFolder temp_;
    const std::string path_ = temp_ / kUserFolder;
    sim::Simulator simulator_;
    headless::ScriptedDesktop desktop_;
    ProgramState state_{simulator_.serial(), simulator_.clock(), desktop_};
};

TEST_F(UserFolder, ASetFileThereIsReadAndLoadedUnderItsName) {
    const std::string path = *this / kSetName;
    write_by_wide_name(path, param_set_json(sample_set(20)));
    const SetFileRead read = read_param_set_file(path);
    ASSERT_TRUE(std::holds_alternative<ParamSet>(read.result))
        << std::get<SetRefusal>(read.result).text();
    EXPECT_EQ(std::get<ParamSet>(read.result), sample_set(20));

    headless::HeadlessForm main_window(ids::kMainDialog);
    ASSERT_TRUE(load_param_set_file(state_, main_window, path)) << desktop_.messages().size();
    EXPECT_EQ(state_.loaded_set_name, kSetName);
}

TEST_F(UserFolder, KeepingASetRemovesTheOldestBeyondTheNumberKept) {
    const std::string sets = *this / "sets";
    ASSERT_TRUE(CreateDirectoryW(to_wide(sets).c_str(), nullptr));
    const std::string older = param_set_json(sample_set(7));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kKeptSetsPerController; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "20010101-%06zu-V10.11-1F.json", i);
        names.push_back(name);
        write_by_wide_name(sets + "\\" + name, older);
    }
    state_.sets_directory = sets;
    state_.identity.version_text = "V 10.11-1F";
    state_.last_read_set = param_set_json(sample_set(33));
    std::string error;
    ASSERT_TRUE(keep_read_set(state_, error)) << error;

    EXPECT_FALSE(there_by_wide_name(sets + "\\" + names[0])) << "the oldest makes room";
    EXPECT_TRUE(there_by_wide_name(sets + "\\" + names[1]));
    const std::vector<KeptSet> kept = list_kept_sets(sets);
    ASSERT_EQ(kept.size(), kKeptSetsPerController);
    EXPECT_EQ(kept.back().set, sample_set(33));
}

// Runs vlsetup-cli.exe with the command line as Windows passes it on, wide; its exit code.
DWORD run_cli(const std::wstring& arguments) {
    std::wstring program = to_wide(VL_CLI_PROGRAM);
    for (wchar_t& c : program) {
        c = c == L'/' ? L'\\' : c;
    }
    std::wstring command_line = L"vlsetup-cli " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start " << VL_CLI_PROGRAM;
        return 255;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 255;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

TEST_F(UserFolder, TheCommandLineProgramTakesTheSetFileItIsGiven) {
    const std::string path = *this / kSetName;
    const std::wstring quoted = L"\"" + to_wide(path) + L"\"";
    ASSERT_EQ(run_cli(L"--simulate read -o " + quoted), 0U);
    EXPECT_TRUE(there_by_wide_name(path));
    EXPECT_EQ(run_cli(L"--simulate diff " + quoted), 0U) << "the controller holds the set";
}

}  // namespace
}  // namespace vl::win32
