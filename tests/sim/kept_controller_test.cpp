// The simulated controller kept between runs: its text file read back as written, refused
// whole when damaged, and a run's cells, lock bits and flash pages found again by the next.

#include "sim/kept_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim/simulator.h"
#include "tests/posix/pty_port.h"

namespace vl::sim {
namespace {

KeptController sample() {
    KeptController kept;
    for (std::size_t at = 0; at < kEepromSize; ++at) {
        kept.cells[at] = static_cast<uint8_t>(at * 7);
    }
    kept.lock_bits = 0xFC;
    FlashPage page{};
    page.fill(0xFF);
    page[0] = 0x0C;
    page[63] = 0x94;
    kept.flash[0] = page;
    kept.flash[127] = page;
    return kept;
}

TEST(KeptController, TextReadsBackAsWritten) {
    const KeptController kept = sample();
    const std::string text = format_kept_controller(kept);
    EXPECT_EQ(parse_kept_controller(text), kept);
    // One line for the lock bits, sixteen for the cells, one per page.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 1 + 16 + 2);
    EXPECT_NE(text.find("\ncells F0 "), std::string::npos);
    EXPECT_NE(text.find("\npage 7F 0C FF"), std::string::npos);
}

TEST(KeptController, DamagedTextIsRefusedWhole) {
    const std::string good = format_kept_controller(sample());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string first_cells =
        good.substr(good.find("cells 00"), good.find("cells 10") - good.find("cells 00"));
    const std::string cases[] = {
        "",
        good.substr(good.find('\n') + 1),           // no header: some other file
        replaced(first_cells, ""),                  // cells 00 to 0F missing
        replaced("cells 10 ", "cells 11 "),         // a line of cells not on its boundary
        replaced("lock_bits FC", "lock_bits FCC"),  // not a byte
        replaced("lock_bits FC", "lock_bits F"),    // nor this
        replaced("page 7F 0C", "page 7F 0G"),       // not hexadecimal
        replaced("page 7F 0C FF", "page 7F 0C"),    // a page one byte short
        replaced("lock_bits", "fuse_bits"),         // a line of no known kind
        good + "cells 00\n",                        // a line without its cells
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(parse_kept_controller(text), std::nullopt) << text;
    }
}

class KeptControllerFileTest : public testing::Test {
  protected:
    std::string path() const {
        return directory.path() + "/state/vlsetup/simulator/controller.txt";
    }
    test::TempDirectory directory;
};

TEST_F(KeptControllerFileTest, ANewRunStartsWhereTheLastOneEnded) {
    {
        KeptControllerFile kept(path());
        SimOptions options;
        EXPECT_EQ(kept.load(options, false), KeptStart::Fresh);
        Simulator simulator(options);
        kept.restore_flash(simulator.controller());
        simulator.controller().set_cell(14, 0x2D);
        simulator.controller().set_flash_page(5, FlashPage{1, 2, 3});
        simulator.controller().config().chip.lock_bits = 0xFC;
        EXPECT_EQ(kept.save(simulator.controller()), "");
    }
    // The directories on the way are made for this user alone.
    EXPECT_EQ(std::filesystem::status(directory.path() + "/state/vlsetup").permissions(),
              std::filesystem::perms::owner_all);

    KeptControllerFile kept(path());
    SimOptions options;
    EXPECT_EQ(kept.load(options, false), KeptStart::Kept);
    Simulator simulator(options);
    kept.restore_flash(simulator.controller());
    EXPECT_EQ(simulator.controller().cell(14), 0x2D);
    EXPECT_EQ(simulator.controller().flash_page(5), (FlashPage{1, 2, 3}));
    EXPECT_EQ(simulator.controller().programming_chip().lock_bits, 0xFC);

    // A reset starts from the controller of the options, whatever was kept.
    KeptControllerFile reset(path());
    SimOptions fresh;
    EXPECT_EQ(reset.load(fresh, true), KeptStart::Fresh);
    EXPECT_EQ(fresh.controller.eeprom, ControllerConfig{}.eeprom);
}

TEST_F(KeptControllerFileTest, AFileThatIsNoKeptControllerGivesAFreshOne) {
    std::filesystem::create_directories(directory.path() + "/state/vlsetup/simulator");
    std::ofstream(path()) << "cells 00 garbage\n";
    KeptControllerFile kept(path());
    SimOptions options;
    EXPECT_EQ(kept.load(options, false), KeptStart::Damaged);
    EXPECT_EQ(options.controller.eeprom, ControllerConfig{}.eeprom);
    // A link in its place is not followed, even to a sound file.
    const std::string sound = directory.path() + "/sound.txt";
    std::ofstream(sound) << format_kept_controller(sample());
    std::filesystem::remove(path());
    std::filesystem::create_symlink(sound, path());
    EXPECT_EQ(kept.load(options, false), KeptStart::Damaged);
}

TEST_F(KeptControllerFileTest, SaveTellsWhyItCannotKeepTheController) {
    std::ofstream(directory.path() + "/state") << "a file where a directory must be";
    KeptControllerFile kept(path());
    Simulator simulator;
    EXPECT_NE(kept.save(simulator.controller()).find(directory.path() + "/state/vlsetup"),
              std::string::npos);
    // Without a state directory nothing is kept, and that is no failure.
    EXPECT_EQ(KeptControllerFile("").save(simulator.controller()), "");
}

}  // namespace
}  // namespace vl::sim
