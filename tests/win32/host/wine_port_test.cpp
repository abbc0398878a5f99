// vlsetup-cli.exe under Wine on a COM port that is a pseudo-terminal: the prefix's COM5 leads to
// the pty, the simulated adapter and controller answer on its other side in real time (the rig
// of tests/e2e), and the modem shim, preloaded into Wine in its forwarding form, hands every
// modem-line request of Wine's serial layer to the rig. So Read, Write and an update run through
// the Win32 serial back end, on both links.
//
// The environment names the pieces (CTest sets it): VL_WINE the Wine runner script,
// VL_WINE_PREFIX its prefix, VL_WINDOWS_BUILD the build tree of the Windows programs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sim/controller_presets.h"
#include "sim/flash_image.h"
#include "tests/e2e/controller_rig.h"
#include "tests/posix/shim/modem_forward_server.h"
#include "tests/win32/host/wine_runner.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPort = "COM5";

// The rig and the forwarding server behind the prefix's COM5, for one test.
class WinePort : public testing::TestWithParam<sim::Wiring> {
  protected:
    void start(const sim::ControllerConfig& config) {
        setup_ = WineSetup::from_environment();
        ASSERT_TRUE(setup_.complete())
            << "VL_WINE, VL_WINE_PREFIX and VL_WINDOWS_BUILD name the pieces (set by CTest)";
        rig_ = std::make_unique<e2e::ControllerRig>(config, GetParam());
        ASSERT_TRUE(rig_->start_forwarded()) << rig_->failure();
        server_ = std::make_unique<ModemForwardServer>([this](unsigned long request, int& bits) {
            return rig_->answer_forwarded(request, bits);
        });
        ASSERT_TRUE(server_->ok()) << server_->failure();
        com5_ = std::make_unique<Com5Link>(setup_, rig_->pty().slave_path());
    }

    // Runs a program of the Windows build in the rig's start directory.
    ProgramRun run(const std::string& program, const std::vector<std::string>& args) {
        return run_under_wine(setup_, start_directory(), program, args, rig_->pty().slave_path(),
                              server_->socket_path());
    }

    ProgramRun cli(const std::vector<std::string>& args) {
        std::vector<std::string> with_port{"--port", kPort};
        with_port.insert(with_port.end(), args.begin(), args.end());
        return run("cli/vlsetup-cli.exe", with_port);
    }

    const std::string& start_directory() const { return rig_->start_directory(); }

    std::string command_log() {
        return rig_->with_controller([](sim::SimController& c) { return c.command_log_text(); });
    }

    // The link's own word in the command log: "uart read", "spi read".
    std::string link_word() const { return GetParam() == sim::Wiring::UartLink ? "uart" : "spi"; }

    // The sets kept under %LOCALAPPDATA%\vlsetup\sets of every user of the prefix.
    std::vector<fs::path> kept_sets() const {
        std::vector<fs::path> sets;
        std::error_code ignored;
        for (const auto& user :
             fs::directory_iterator(fs::path(setup_.prefix) / "drive_c/users", ignored)) {
            const fs::path folder = user.path() / "AppData/Local/vlsetup/sets";
            for (const auto& set : fs::directory_iterator(folder, ignored)) {
                sets.push_back(set.path());
            }
        }
        return sets;
    }

    WineSetup setup_;
    std::unique_ptr<e2e::ControllerRig> rig_;
    std::unique_ptr<ModemForwardServer> server_;
    std::unique_ptr<Com5Link> com5_;
};

TEST_P(WinePort, ReadShowsTheSetAndKeepsItUnderLocalAppData) {
    start(sim::presets::full_featured());
    // A Read keeps no copy of a set equal to the newest one kept: none is kept before.
    for (const fs::path& set : kept_sets()) {
        fs::remove(set);
    }
    const termios found = rig_->pty().line_settings();
    const ProgramRun read = cli({"read"});
    ASSERT_EQ(read.exit_code, 0) << read.output;
    const termios left = rig_->pty().line_settings();
    EXPECT_EQ(cfgetospeed(&left), cfgetospeed(&found)) << "the port is left as it was found";
    EXPECT_NE(read.output.find("controller.version: V 10.11-1F"), std::string::npos) << read.output;
    EXPECT_NE(read.output.find("timing: 2 (15,0°)"), std::string::npos) << "UTF-8 as it is";
    EXPECT_NE(command_log().find(link_word() + " read 13"), std::string::npos) << command_log();
    EXPECT_GT(server_->requests(), 0) << "the modem lines went through the shim";
    const std::vector<fs::path> kept = kept_sets();
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_NE(file_text(kept.front()).find("V 10.11-1F"), std::string::npos);
}

TEST_P(WinePort, WriteChangesTheCellOfTheChangedValue) {
    start(sim::presets::full_featured());
    const ProgramRun read = cli({"read", "-o", "set.json"});
    ASSERT_EQ(read.exit_code, 0) << read.output;
    std::string set = file_text(start_directory() + "/set.json");
    const std::string old_value = "\"startup_power\": 25";
    const std::size_t at = set.find(old_value);
    ASSERT_NE(at, std::string::npos) << set;
    set.replace(at, old_value.size(), "\"startup_power\": 40");
    std::ofstream(start_directory() + "/changed.json", std::ios::binary) << set;

    const ProgramRun write = cli({"write", "changed.json"});
    ASSERT_EQ(write.exit_code, 0) << write.output;
    EXPECT_EQ(rig_->with_controller([](sim::SimController& c) { return c.cell(19); }), 40);
    EXPECT_NE(command_log().find(link_word() + " write 19"), std::string::npos) << command_log();
}

// Intel HEX data records of bytes, then the end record.
std::string intel_hex(const sim::FlashBytes& bytes) {
    std::string text;
    char record[64];
    for (const auto& [address, value] : bytes) {
        const unsigned sum = 1 + (address >> 8) + (address & 0xFF) + value;
        std::snprintf(record, sizeof record, ":01%04X00%02X%02X\n", static_cast<unsigned>(address),
                      value, (0x100 - (sum & 0xFF)) & 0xFF);
        text += record;
    }
    return text + ":00000001FF\n";
}

TEST_P(WinePort, UpdateProgramsTheFilePackedByVlupd) {
    start(sim::presets::with_lock_byte(0xFC));
    sim::FlashBytes bytes;
    for (uint32_t address = 0x40; address < 0x90; ++address) {
        bytes[address] = static_cast<uint8_t>(address ^ 0x5A);
    }
    std::ofstream(start_directory() + "/firmware.hex", std::ios::binary) << intel_hex(bytes);
    const ProgramRun pack = run("vlupd/vlupd.exe", {"pack", "--versions", "1011,1012", "--form",
                                                    "scrambled", "-o", ".", "firmware.hex"});
    ASSERT_EQ(pack.exit_code, 0) << pack.output;

    const ProgramRun update = cli({"update", "V1011-1012.upd", "--yes"});
    ASSERT_EQ(update.exit_code, 0) << update.output;
    EXPECT_EQ(rig_->with_controller([](sim::SimController& c) { return c.flash_pages(); }),
              sim::flash_pages_holding(bytes));
}

INSTANTIATE_TEST_SUITE_P(BothLinks, WinePort,
                         testing::Values(sim::Wiring::UartLink, sim::Wiring::SpiAdapter),
                         [](const testing::TestParamInfo<sim::Wiring>& info) {
                             return info.param == sim::Wiring::UartLink ? "UartLink" : "SpiLink";
                         });

}  // namespace
}  // namespace vl::test
