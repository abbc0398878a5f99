// The settings file byte for byte: the port text at start-up and End, the update path, the
// motor values with their defaults and the canonical rewrite, and the refusals that keep the
// fields at their fixed offsets.

#include "controller/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "headless/scripted_desktop.h"
#include "tests/app/no_port.h"
#include "tests/controller/settings_fixture.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

using test::settings_bytes;

class SettingsFileTest : public ::testing::Test {
  protected:
    SettingsFileTest() { state.start_directory = dir.path().string(); }

    std::string file() const { return dir.read_file(kSettingsFileName); }
    void put_file(const std::string& bytes) const { dir.write_file(kSettingsFileName, bytes); }
    // Moves the current directory away, as the update's file chooser may do.
    void leave_start_directory() { std::filesystem::current_path(dir.path() / "elsewhere"); }

    test::TempStartDirectory dir;
    test::NoPort port;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state{port, clock, desktop};
};

TEST_F(SettingsFileTest, LoadPortSettingReadsAppliesSerialRuleAndWritesBack) {
    const std::string full = settings_bytes("COM3", " 4", "2.50");
    struct Case {
        std::optional<std::string> file;  // nothing: no file yet
        bool parallel;
        std::string label;
        std::string file_after;
    };
    const Case cases[] = {
        {std::nullopt, false, "COM2", "COM2"},
        {std::nullopt, true, "0378", "0378"},
        {"0378", false, "COM2", "COM2"},
        {"0378", true, "0378", "0378"},
        {"COM9", false, "COM9", "COM9"},
        {"", false, "COM2", "COM2"},
        {"", true, "", ""},
        // The read stops after a line feed, which stays part of the text.
        {std::string("C\nXY"), false, "C\n", "C\nXY"},
        // A NUL byte ends the text; the rule then sees no "C".
        {std::string("\0COM", 4), false, "COM2", "COM2"},
        // Only the port text is rewritten; the rest of a full file stays as it was.
        {full, false, "COM3", full},
        {settings_bytes("03BC", " 4", "2.50"), false, "COM2", settings_bytes("COM2", " 4", "2.50")},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.path() / kSettingsFileName);
        if (c.file) {
            put_file(*c.file);
        }
        desktop.set_parallel_port_usable(c.parallel);
        state.port.label.clear();
        const std::string what = c.file ? "file '" + *c.file + "'" : "no file";
        EXPECT_EQ(load_port_setting(state), 0) << what;
        EXPECT_EQ(state.port.label, c.label) << what;
        EXPECT_EQ(file(), c.file_after) << what;
    }
    EXPECT_TRUE(desktop.messages().empty());
}

TEST_F(SettingsFileTest, StartAndEndGoOnWhenTheFileCannotBeOpenedOrCreated) {
    // A directory in the file's place can be neither opened nor created as a file.
    std::filesystem::create_directory(dir.path() / kSettingsFileName);
    EXPECT_EQ(load_port_setting(state), 1);
    EXPECT_EQ(state.port.label, "COM2");
    EXPECT_EQ(save_port_setting(state), 1);
    EXPECT_EQ(state.last_error_text, "open error 'vlsetup.cfg'");
    EXPECT_TRUE(desktop.messages().empty());
}

// A link planted in the file's place is never followed: neither start-up nor the end writes
// through it, a dangling one does not create its target, and the motor values and the update
// path leave the target alone too. The program goes on as with a file it cannot open.
TEST_F(SettingsFileTest, ALinkInTheFilesPlaceIsNotFollowed) {
    const std::filesystem::path target = dir.path() / "target";
    const std::filesystem::path link = dir.path() / kSettingsFileName;
    const std::string original = settings_bytes("root", "12", "3.25");
    dir.write_file("target", original);
    std::filesystem::create_symlink(target, link);
    dir.write_file("firmware.upd", "x");

    desktop.set_parallel_port_usable(false);
    state.port.label = "COM5";
    EXPECT_EQ(load_port_setting(state), 1);
    EXPECT_EQ(state.port.label, "COM2");
    EXPECT_EQ(save_port_setting(state), 1);
    EXPECT_EQ(load_motor_values(state), 1);
    EXPECT_EQ(store_motor_values(state), 1);
    std::string path = (dir.path() / "firmware.upd").string();
    std::string name;
    EXPECT_EQ(record_update_path(state, path, name), 1);
    EXPECT_EQ(dir.read_file("target"), original);

    std::filesystem::remove(target);
    EXPECT_EQ(load_port_setting(state), 1);
    EXPECT_FALSE(std::filesystem::exists(target)) << "a dangling link creates nothing";
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// Reading a FIFO in the file's place would wait for a writer for ever: only a regular file
// counts. The test holds the FIFO open itself and fills it before each access, so that even a
// program without the check cannot hang here, only fail.
TEST_F(SettingsFileTest, SomethingOtherThanARegularFileCountsAsNoFile) {
    const std::string path = (dir.path() / kSettingsFileName).string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int fifo = open(path.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    auto refill = [fifo](const std::string& bytes) {
        char drain[512];
        while (read(fifo, drain, sizeof drain) > 0) {
        }
        ASSERT_EQ(write(fifo, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    };
    refill("COM5");
    EXPECT_EQ(load_port_setting(state), 1);
    EXPECT_EQ(state.port.label, "COM2");
    EXPECT_EQ(save_port_setting(state), 1);

    state.motor = MotorValues{6, 2.5f};
    refill(
        std::string(" 4\0\0"
                    "3.00\n",
                    9));
    EXPECT_EQ(load_motor_values(state), 1);
    EXPECT_EQ(state.motor.pole_count, 6);
    EXPECT_FLOAT_EQ(state.motor.gear_ratio, 2.5f);
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_EQ(desktop.messages()[0].text, "open error 'vlsetup.cfg'");
    close(fifo);
}

TEST_F(SettingsFileTest, SavePortSettingWritesOnlyThePortTextInTheStartDirectory) {
    put_file(settings_bytes("COM2", "12", "3.25"));
    std::filesystem::create_directory(dir.path() / "elsewhere");
    leave_start_directory();
    state.port.label = "COM7";
    EXPECT_EQ(save_port_setting(state), 0);
    EXPECT_EQ(file(), settings_bytes("COM7", "12", "3.25"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere" / kSettingsFileName));
}

TEST_F(SettingsFileTest, LoadMotorValuesParsesFieldsAndRewritesThemCanonically) {
    struct Case {
        std::string pole, ratio;
        int32_t pole_count;
        float gear_ratio;
        std::string pole_after, ratio_after;
    };
    const Case cases[] = {
        {" 2", "1.00", 2, 1.0f, " 2", "1.00"},
        {"14", "3.5", 14, 3.5f, "14", "3.50"},
        {"7x", "2.25", 7, 2.25f, " 7", "2.25"},  // no validation on loading
        {"-4", "-1.5", -4, -1.5f, "-4", "-1.50"},
        {" 0", "0.00", 2, 1.0f, " 2", "1.00"},  // zero gives the defaults
        {"ab", "abc", 2, 1.0f, " 2", "1.00"},   // so does no number
        {"12", "2,5", 12, 2.0f, "12", "2.00"},  // a decimal comma ends the number
        {"12", "4.75\ntail", 12, 4.75f, "12", "4.75"},
        {"12", "nan", 12, 1.0f, "12", "1.00"},                // not a decimal number
        {"12", "1e99", 12, 1.0f, "12", "1.00"},               // no finite float
        {"12", "99999.99", 12, 99999.99f, "12", "99999.99"},  // its text still fits
        {"12", "1e8", 12, 1.0f, "12", "1.00"},  // would be rewritten longer than it is read
        {"12", "777777.7", 12, 1.0f, "12", "1.00"},
    };
    for (const Case& c : cases) {
        put_file(settings_bytes("COM2", c.pole, c.ratio));
        state.motor = MotorValues{99, 9.0f};
        EXPECT_EQ(load_motor_values(state), 0) << c.pole << " " << c.ratio;
        EXPECT_EQ(state.motor.pole_count, c.pole_count) << c.pole;
        EXPECT_FLOAT_EQ(state.motor.gear_ratio, c.gear_ratio) << c.ratio;
        EXPECT_EQ(file(), settings_bytes("COM2", c.pole_after, c.ratio_after)) << c.ratio;
        // The rewrite is canonical: loading it again changes nothing.
        const MotorValues first = state.motor;
        EXPECT_EQ(load_motor_values(state), 0);
        EXPECT_EQ(state.motor.gear_ratio, first.gear_ratio) << c.ratio;
        EXPECT_EQ(file(), settings_bytes("COM2", c.pole_after, c.ratio_after)) << c.ratio;
    }
    EXPECT_TRUE(desktop.messages().empty());
}

TEST_F(SettingsFileTest, ShortFileLoadsDefaultsAndGrowsTo264Bytes) {
    put_file("COM2");
    std::filesystem::create_directory(dir.path() / "elsewhere");
    leave_start_directory();
    EXPECT_EQ(load_motor_values(state), 0);
    EXPECT_EQ(state.motor.pole_count, 2);
    EXPECT_FLOAT_EQ(state.motor.gear_ratio, 1.0f);
    const std::string bytes = file();
    ASSERT_EQ(bytes.size(), 264u);
    EXPECT_EQ(bytes, settings_bytes("COM2", " 2", "1.00"));
}

TEST_F(SettingsFileTest, MotorValueAccessWithoutFileShowsBoxAndKeepsValues) {
    state.motor = MotorValues{6, 2.5f};
    EXPECT_EQ(load_motor_values(state), 1);
    EXPECT_EQ(store_motor_values(state), 1);
    ASSERT_EQ(desktop.messages().size(), 2u);
    for (const headless::RecordedMessage& box : desktop.messages()) {
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.text, "open error 'vlsetup.cfg'");
        EXPECT_EQ(box.caption, "Error!");
    }
    EXPECT_EQ(state.motor.pole_count, 6);
    EXPECT_FLOAT_EQ(state.motor.gear_ratio, 2.5f);
    EXPECT_FALSE(dir.exists(kSettingsFileName));
}

TEST_F(SettingsFileTest, StoredRatioEndsTheFile) {
    put_file(settings_bytes("COM2", "12", "12345.67"));
    state.motor = MotorValues{-8, 2.0f};
    EXPECT_EQ(store_motor_values(state), 0);
    EXPECT_EQ(file(), settings_bytes("COM2", "-8", "2.00"));
    EXPECT_EQ(file().size(), 264u);
}

TEST_F(SettingsFileTest, PoleCountsThatDoNotFitTwoCharactersAreRefused) {
    const std::string before = settings_bytes("COM2", "12", "3.00");
    for (const int32_t pole_count : {-10, 100, -2147483647}) {
        put_file(before);
        state.motor = MotorValues{pole_count, 1.5f};
        EXPECT_EQ(store_motor_values(state), 1) << pole_count;
        EXPECT_EQ(file(), before) << pole_count;
    }
    ASSERT_EQ(desktop.messages().size(), 3u);
    EXPECT_EQ(desktop.messages()[0].text, "Polzahl: max. 2-stellig!");
    EXPECT_EQ(desktop.messages()[0].caption, "Error!");
    EXPECT_EQ(desktop.messages()[0].owner, nullptr);
    // -9 still fits.
    state.motor = MotorValues{-9, 1.5f};
    EXPECT_EQ(store_motor_values(state), 0);
    EXPECT_EQ(file(), settings_bytes("COM2", "-9", "1.50"));
}

class UpdatePathTest : public SettingsFileTest {
  protected:
    // A readable update file in the start directory; its full path.
    std::string update_file(const std::string& name) {
        dir.write_file(name, "data");
        return (dir.path() / name).string();
    }
    // The expected file after recording path over `before`.
    static std::string recorded(std::string before, const std::string& path) {
        before[30] = '\n';
        before.replace(32, path.size() + 21, path + '\0' + std::string(20, ' '));
        return before;
    }

    std::string update_path;
    std::string update_file_name = "earlier.upd";
};

TEST_F(UpdatePathTest, RecordsPathCutAfterExtensionAndKeepsOtherBytes) {
    const std::string before = settings_bytes("COM4", " 6", "1.25");
    put_file(before);
    update_path = update_file("fw_0102_0103.UPD.bak");
    const std::string cut = update_path.substr(0, update_path.size() - 4);
    std::filesystem::create_directory(dir.path() / "elsewhere");
    leave_start_directory();
    EXPECT_EQ(record_update_path(state, update_path, update_file_name), 0);
    EXPECT_EQ(update_path, cut);
    EXPECT_EQ(update_file_name, "fw_0102_0103.UPD");
    EXPECT_EQ(file(), recorded(before, cut));
}

TEST_F(UpdatePathTest, PathLengthLimitKeepsPoleCountField) {
    const std::string before = settings_bytes("COM4", " 6", "1.25");
    const std::size_t prefix = dir.path().string().size() + 1;
    // 203 characters fit: the last blank lands at 255.
    put_file(before);
    update_path = update_file(std::string(203 - prefix - 4, 'a') + ".upd");
    ASSERT_EQ(update_path.size(), 203u);
    EXPECT_EQ(record_update_path(state, update_path, update_file_name), 0);
    EXPECT_EQ(file(), recorded(before, update_path));
    // 204 would reach the pole count: not recorded, nothing changes.
    put_file(before);
    update_path = update_file(std::string(204 - prefix - 4, 'b') + ".upd");
    EXPECT_EQ(record_update_path(state, update_path, update_file_name), 1);
    EXPECT_EQ(state.last_error_text, "Pfad der Update-Datei zu lang für 'vlsetup.cfg'!");
    EXPECT_EQ(file(), before);
}

TEST_F(UpdatePathTest, FailuresLeaveTheFileAsItWas) {
    const std::string before = settings_bytes("COM4", " 6", "1.25");
    put_file(before);
    // No ".upd" in the name.
    update_path = update_file("firmware.bin");
    EXPECT_EQ(record_update_path(state, update_path, update_file_name), 1);
    EXPECT_EQ(state.last_error_text, "Open Error!");
    EXPECT_EQ(update_file_name, "earlier.upd");
    // A path that names no readable file.
    update_path = (dir.path() / "missing.upd").string();
    EXPECT_EQ(record_update_path(state, update_path, update_file_name), 1);
    EXPECT_EQ(file(), before);
    // No settings file.
    std::filesystem::remove(dir.path() / kSettingsFileName);
    update_path = update_file("fw.upd");
    EXPECT_EQ(record_update_path(state, update_path, update_file_name), 1);
    EXPECT_EQ(state.last_error_text, "Open Error 'vlsetup.cfg'!");
    EXPECT_FALSE(dir.exists(kSettingsFileName));
    EXPECT_TRUE(desktop.messages().empty());
}

}  // namespace
}  // namespace vl
