// vlsetup-cli info and update on the simulator: the processor info as data, the update's
// confirmation answered only by --yes, its progress on stderr.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <csignal>
#include <functional>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "controller/unfinished_update.h"
#include "headless/scripted_desktop.h"
#include "sim/controller_presets.h"
#include "sim/flash_image.h"
#include "tests/cli/cli_rig.h"
#include "tests/controller/settings_fixture.h"
#include "update/update_file.h"
#include "vlupd/update_writer.h"

namespace vl::test {
namespace {

// Sixty pages of firmware in an update file the default controller (V10.11) takes: long
// enough for the update to show its percentage, which starts after a second.
const sim::FlashBytes kSixtyPages = [] {
    sim::FlashBytes bytes;
    for (uint32_t address = 0x40; address < 0x40 + 60 * 64; ++address) {
        bytes[address] = static_cast<uint8_t>(address * 7 + 1);
    }
    return bytes;
}();

std::string put_update(CliRig& rig, const std::string& name) {
    std::vector<pack::LoadByte> loads;
    for (const auto& [address, value] : kSixtyPages) {
        loads.push_back({static_cast<uint16_t>(address), value});
    }
    rig.directory.write_file(name, pack::plain_update_text(loads));
    return rig.path(name);
}

int page_commands(CliRig& rig) {
    int commands = 0;
    for (const auto& record : rig.sim.controller().command_log()) {
        commands += record.kind == sim::CommandKind::Select ||
                            record.kind == sim::CommandKind::Load ||
                            record.kind == sim::CommandKind::Program
                        ? 1
                        : 0;
    }
    return commands;
}

TEST(CliUpdate, WithoutYesStopsAtTheQuestionBeforeAnyPage) {
    for (bool dry_run : {false, true}) {
        SCOPED_TRACE(dry_run ? "--dry-run" : "no --yes");
        CliRig rig;
        const std::string file = put_update(rig, "V1011-1012.upd");
        const CliRun run =
            dry_run ? rig.run({"update", "--dry-run", "--yes", file}) : rig.run({"update", file});
        EXPECT_EQ(run.status, dry_run ? 0 : 65) << run.err;
        EXPECT_TRUE(run.err.starts_with("Warning!: Update starten?\n")) << run.err;
        EXPECT_EQ(page_commands(rig), 0) << rig.sim.controller().command_log_text();
        EXPECT_EQ(rig.sim.controller().pages_programmed(), 0);
    }
}

TEST(CliUpdate, WithYesProgramsThePagesAndShowsProgress) {
    CliRig rig;
    const std::string file = put_update(rig, "V1011-1012.upd");
    const CliRun run = rig.run({"--json", "--progress", "update", "--yes", file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(rig.sim.controller().flash_pages(), sim::flash_pages_holding(kSixtyPages));
    EXPECT_EQ(nlohmann::json::parse(run.out), (nlohmann::json{{"file", file}, {"started", true}}));
    EXPECT_NE(run.err.find("] 100%"), std::string::npos) << run.err;
}

TEST(CliUpdate, RefusalsHaveTheirStatus) {
    CliRig rig;
    const std::string other = put_update(rig, "V2000-2001.upd");
    const CliRun refused = rig.run({"update", "--yes", other});
    EXPECT_EQ(refused.status, 65);
    EXPECT_NE(refused.err.find("Datei nicht kompatibel!"), std::string::npos) << refused.err;
    EXPECT_EQ(page_commands(rig), 0);
}

// A port on which something happens while the second page of the update is being loaded: a
// signal raised, as the user's Ctrl-C or a kill would, or the controller falling silent.
class InSecondPage : public ForwardingSerialDevice {
  public:
    InSecondPage(sim::Simulator& sim, std::function<void()> event)
        : ForwardingSerialDevice(sim.serial()), sim_(sim), event_(std::move(event)) {}
    bool get_modem_status(uint32_t& status) override {
        happen();
        return ForwardingSerialDevice::get_modem_status(status);
    }
    std::size_t write(const uint8_t* data, std::size_t n) override {
        happen();
        return ForwardingSerialDevice::write(data, n);
    }

  private:
    void happen() {
        if (!happened_ && loads() >= 64 + 10) {
            happened_ = true;
            event_();
        }
    }
    int loads() {
        int loads = 0;
        for (const auto& record : sim_.controller().command_log()) {
            loads += record.kind == sim::CommandKind::Load ? 1 : 0;
        }
        return loads;
    }

    sim::Simulator& sim_;
    std::function<void()> event_;
    bool happened_ = false;
};

// An update that stops after its first page says first that the firmware is incomplete and
// must be run again with the same file, and exits by why it stopped: the adapter gone 69, the
// line lost 74, a signal 128 and its number. A signal is obeyed only once the page in flight is
// programmed.
TEST(CliUpdate, AnInterruptedUpdateSaysTheFirmwareIsIncomplete) {
    const std::string incomplete =
        "ERROR!: Update unterbrochen! Die Firmware des Reglers ist unvollständig. "
        "Bitte das Update mit derselben Datei erneut ausführen: V1011-1012.upd\n";
    sim::SimOptions vanishing;
    vanishing.port_vanishes_after_pages = 1;
    sim::SimOptions uart;
    uart.wiring = sim::Wiring::UartLink;
    const struct {
        const char* name;
        sim::SimOptions options;
        int signal_number;  // 0: none; -1: the controller falls silent in page 2
        int status;
        int pages;  // programmed before the update stopped
    } cases[] = {
        {"the adapter pulled out", vanishing, 0, 69, 1},
        // The silent controller still programs page 2; its answer never comes.
        {"the line lost", uart, -1, 74, 2},
        {"SIGINT", {}, SIGINT, 130, 2},
        {"SIGTERM", {}, SIGTERM, 143, 2},
        {"SIGHUP", {}, SIGHUP, 129, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliRig rig(c.options);
        InSecondPage event(rig.sim, [&] {
            if (c.signal_number > 0) {
                std::raise(c.signal_number);
            } else {
                rig.sim.controller().faults().uart_silent_after_replies = 0;
            }
        });
        if (c.signal_number != 0) {
            rig.port = &event;
        }
        const CliRun run = rig.run({"update", "--yes", put_update(rig, "V1011-1012.upd")});
        EXPECT_EQ(run.status, c.status) << run.err;
        // On a line of its own (the first: the question --yes answered is not shown).
        EXPECT_NE(("\n" + run.err).find("\n" + incomplete), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("programmed"), std::string::npos) << "no success told";
        EXPECT_EQ(static_cast<int>(rig.sim.controller().pages_programmed()), c.pages);
    }
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL) << "the handlers before are back";
}

// A half-written controller is recognisable: the update begun and not finished is noted for its
// port, told by the next detect, Read and update there with the file that mends it, and
// forgotten once an update ends well.
TEST(CliUpdate, AnUnfinishedUpdateIsToldUntilAnUpdateEndsWell) {
    sim::SimOptions vanishing;
    vanishing.port_vanishes_after_pages = 1;
    CliRig rig(vanishing);
    const std::string file = put_update(rig, "V1011-1012.upd");
    ASSERT_EQ(rig.run({"update", "--yes", file}).status, 69);
    rig.sim.options().port_present = true;  // plugged in again
    const std::string told =
        "Warning!: Update nicht beendet! Auf COM1 blieb das Update des "
        "Reglers unvollständig (V 10.11). Bitte das Update mit derselben "
        "Datei erneut ausführen: " +
        file + "\n";
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"detect"}, {"read"}, {"update", "--dry-run", file}}) {
        const CliRun run = rig.run(command);
        EXPECT_TRUE(run.err.starts_with(told)) << command[0] << ": " << run.err;
    }
    ASSERT_EQ(rig.run({"update", "--yes", file}).status, 0);
    const CliRun after = rig.run({"detect"});
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.err.find("Update nicht beendet!"), std::string::npos) << after.err;
}

// Notes of unfinished updates are kept per port: a new note replaces that port's only.
TEST(UnfinishedUpdates, AreKeptPerPort) {
    TempDirectory directory;
    sim::Simulator sim;
    headless::ScriptedDesktop desktop;
    ProgramState state{sim.serial(), sim.clock(), desktop};
    state.sets_directory = directory.path() + "/vlsetup/sets";
    const UnfinishedUpdate first{"COM1", "V 10.11", "/a/V1011-1012.upd"};
    const UnfinishedUpdate second{"COM2", "V 10.05", "/b/V1005-1006.upd"};
    const UnfinishedUpdate again{"COM1", "V 10.11", "/c/V1011-1012.upd"};
    ASSERT_TRUE(note_unfinished_update(state, first));
    ASSERT_TRUE(note_unfinished_update(state, second));
    ASSERT_TRUE(note_unfinished_update(state, again));
    EXPECT_EQ(find_unfinished_update(state, "COM1"), again);
    EXPECT_EQ(find_unfinished_update(state, "COM2"), second);
    EXPECT_EQ(find_unfinished_update(state, "COM3"), std::nullopt);
    forget_unfinished_update(state, "COM1");
    EXPECT_EQ(find_unfinished_update(state, "COM1"), std::nullopt);
    EXPECT_EQ(find_unfinished_update(state, "COM2"), second);
    state.sets_directory.clear();  // no state kept: nothing noted, nothing found
    EXPECT_FALSE(note_unfinished_update(state, first));
    EXPECT_EQ(find_unfinished_update(state, "COM2"), std::nullopt);
}

// --dry-run runs every check the real update runs, so a file the update refuses is refused with
// the same box and code, never called fitting.
TEST(CliUpdate, DryRunGivesTheVerdictOfTheRealRun) {
    const struct {
        const char* name;
        std::string text;
        const char* box;
    } cases[] = {
        {"a broken record", "0040:0011\n0041-0012\n", "file error 5!"},
        {"a lower-case digit", "0040:0011\n00a1:0012\n", "Error: file error 6!"},
        {"no record", std::string("\0", 1) + "000:0011\n", "file error 4!"},
        {"a page beyond the flash", "0040:0011\n2000:0012\n", "Error: file error 6!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* mode : {"--dry-run", "--yes"}) {
            CliRig rig;
            rig.directory.write_file("V1011-1012.upd", c.text);
            const CliRun run = rig.run({"update", mode, rig.path("V1011-1012.upd")});
            EXPECT_EQ(run.status, 65) << mode << ": " << run.err;
            EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.box) << mode;
            EXPECT_EQ(page_commands(rig), 0) << mode;
        }
    }
}

// A file far larger than any update is refused before the controller is even read.
TEST(CliUpdate, AFileBeyondTheSizeLimitIsRefusedBeforeTheController) {
    CliRig rig;
    const std::string file = put_update(rig, "V1011-1012.upd");
    std::filesystem::resize_file(file, kLargestUpdateFile + 1);
    const CliRun run = rig.run({"update", "--yes", file});
    EXPECT_EQ(run.status, 65);
    EXPECT_EQ(run.err, "file error 1!\n");
    EXPECT_TRUE(rig.sim.controller().command_log().empty());
}

// A path that is no update file is told as what it is; none of them is opened.
TEST(CliUpdate, APathThatIsNoFileSaysWhatItIs) {
    CliRig rig;
    ASSERT_EQ(::mkfifo(rig.path("fifo.upd").c_str(), 0600), 0);
    std::filesystem::create_directory(rig.path("dir.upd"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"none.upd", ": no such file\n"},
        {"dir.upd", ": a directory, not an update file\n"},
        {"fifo.upd", ": not a regular file (a FIFO, socket or device), not an update file\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = rig.run({"update", "--yes", rig.path(c.name)});
        EXPECT_EQ(run.status, 66) << c.name;
        EXPECT_EQ(run.err, rig.path(c.name) + c.reason);
    }
    EXPECT_EQ(page_commands(rig), 0);
}

TEST(CliInfo, ShowsTheChipsBytesAsData) {
    CliRig rig;
    const CliRun run = rig.run({"--json", "info"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "the result is no message";
    const auto shown = nlohmann::json::parse(run.out);
    // The simulated chip's bytes (an ATmega8), under snake_case keys.
    EXPECT_EQ(shown, (nlohmann::json{{"vendor_code", "1E"},
                                     {"part_family", "93"},
                                     {"part_number", "07"},
                                     {"lock_bits", "FF"},
                                     {"fuse_high", "C1"},
                                     {"fuse_low", "3F"}}))
        << run.out;

    sim::SimOptions uart;
    uart.wiring = sim::Wiring::UartLink;
    CliRig on_uart(uart);
    const CliRun refused = on_uart.run({"info"});
    EXPECT_EQ(refused.status, 65);
    EXPECT_EQ(refused.err, "Error: nur verfügbar über SPI-Schnittstelle\n");
}

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

sim::SimOptions test_program_locked(std::vector<sim::MotorStretch> run) {
    sim::ControllerConfig config = sim::presets::with_lock_byte(0xFD);
    config.motor.run = std::move(run);
    return with_controller(config);
}

std::vector<nlohmann::json> json_lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(CliMeasure, OneLinePerWindowUntilTheMotorStops) {
    CliRig rig(test_program_locked({{400.0, 4'500'000'000}, {600.0, 4'000'000'000}}));
    rig.directory.write_file("vlsetup.cfg", settings_bytes("COM1", " 4", "8.00"));
    const CliRun run = rig.run({"--json", "measure"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto windows = json_lines(run.out);
    // 2 s start, 4.5 s at 400 Hz, 4 s at 600 Hz: the windows from the first pulse on, the last
    // one cut by the stop.
    ASSERT_EQ(windows.size(), 5u) << run.out;
    EXPECT_EQ(windows[0], (nlohmann::json{{"window", 1},
                                          {"electrical_rpm", 24000},
                                          {"electrical_hz", 400},
                                          {"motor_rpm", 24000 / 2},         // four poles
                                          {"rotor_rpm", 24000 / 2 / 8}}));  // gear ratio 8
    EXPECT_EQ(windows[3]["electrical_hz"], 600) << run.out;
    EXPECT_LT(windows[4]["electrical_hz"], 600) << run.out;
    EXPECT_NE(run.err.find("Sek. Restzeit: 9\n"), std::string::npos) << run.err;
}

TEST(CliMeasure, CsvSavesTheWindowsAsTheDialogDoes) {
    CliRig rig(test_program_locked({{400.0, 4'500'000'000}}));
    rig.directory.write_file("vlsetup.cfg", settings_bytes("COM1", " 4", "8.00"));
    const CliRun run = rig.run({"--json", "measure", "--csv", rig.path("lauf.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto windows = json_lines(run.out);
    std::ifstream csv(rig.path("lauf.csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), windows.size() + 1) << run.out;
    EXPECT_EQ(lines[0].substr(0, 17), "Zeit, s;Impulse;e");
    // The first window: 2 s, 800 pulses at 400 Hz, the speeds printed, four poles, ratio 8.
    EXPECT_EQ(lines[1], "2,000;800;400;24000;12000;1500;4;8,00");
    EXPECT_EQ(lines.back().substr(lines.back().size() - 7), ";4;8,00");

    // A link in the file's place is refused and left alone; the run then fails.
    rig.directory.write_file("other.csv", "keep");
    std::filesystem::create_symlink(rig.path("other.csv"), rig.path("link.csv"));
    const CliRun refused = rig.run({"measure", "--csv", rig.path("link.csv")});
    EXPECT_EQ(refused.status, 73) << "output not writable";
    EXPECT_NE(refused.err.find("Messung nicht gespeichert: " + rig.path("link.csv")),
              std::string::npos)
        << refused.err;
    std::string kept;
    std::getline(std::ifstream(rig.path("other.csv")), kept);
    EXPECT_EQ(kept, "keep");
    const CliRun no_directory = rig.run({"measure", "--csv", rig.path("no/such/lauf.csv")});
    EXPECT_EQ(no_directory.status, 73) << no_directory.err;
}

TEST(CliMeasure, SecondsEndTheMeasurementAfterTheirWindows) {
    CliRig rig(test_program_locked({{400.0, 60'000'000'000}}));
    const CliRun run = rig.run({"--json", "measure", "--seconds", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(json_lines(run.out).size(), 2u) << run.out;
    EXPECT_EQ(rig.sim.controller().config().motor.run.size(), 1u);
}

TEST(CliMeasure, RefusalsAndAMotorThatNeverStarts) {
    CliRig never(test_program_locked({}));
    const CliRun silent = never.run({"measure"});
    EXPECT_EQ(silent.status, 69);
    EXPECT_NE(silent.err.find("Sek. Restzeit: 1\n"), std::string::npos) << silent.err;
    EXPECT_EQ(silent.out, "");

    CliRig allowed(with_controller(sim::presets::with_lock_byte(0xFF)));
    const CliRun refused = allowed.run({"measure"});
    EXPECT_EQ(refused.status, 65);
    EXPECT_NE(refused.err.find("nur mögl. wenn Testprogramm gesperrt"), std::string::npos)
        << refused.err;
}

}  // namespace
}  // namespace vl::test
