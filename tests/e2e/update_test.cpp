// A whole firmware update end to end: the update command through the real serial backend on a
// pty, the simulated controller's loader answering on the far side in real time, on both links.
// Runs with the modem shim in LD_PRELOAD (set by CTest).

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "headless/headless_form.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "sim/flash_image.h"
#include "tests/e2e/link_fixture.h"
#include "tests/update/update_dir.h"
#include "update/update_procedure.h"
#include "vlupd/update_writer.h"

namespace vl::e2e {
namespace {

// Two pages: page 1 whole, page 2 in part.
sim::FlashBytes two_pages() {
    sim::FlashBytes bytes;
    for (uint32_t address = 0x40; address < 0x90; ++address) {
        bytes[address] = static_cast<uint8_t>(address ^ 0x5A);
    }
    return bytes;
}

class UpdateOverPty : public LinkOverPty {
  protected:
    // Runs the update command with a scrambled file of the bytes, confirmed.
    void update_with(const sim::FlashBytes& bytes) {
        // The settings file the update records its path in, beside the ports file.
        std::ofstream(rig->start_directory() + "/vlsetup.cfg") << "COM3";
        state->start_directory = rig->start_directory();
        state->main_window = &form;
        std::vector<pack::LoadByte> loads;
        for (const auto& [address, value] : bytes) {
            loads.push_back({static_cast<uint16_t>(address), value});
        }
        desktop.queue_file_choice(files.put("V1011-1012.upd", pack::scrambled_update_bytes(loads)));
        desktop.queue_answer(MessageResult::Ok);
        run_firmware_update(*state, form);
    }
    void expect_programmed(const sim::FlashBytes& bytes) {
        EXPECT_EQ(boxes(), "Warning!: Update starten?\n");
        EXPECT_EQ(rig->with_controller([](sim::SimController& c) { return c.flash_pages(); }),
                  sim::flash_pages_holding(bytes));
        EXPECT_EQ(cell(13), 0xFD) << "the RC-setup lock released";
        EXPECT_EQ(state->identity.version_word, kVersionInvalid);
        EXPECT_EQ(form.item_text(ids::kStatusField), "OK");
    }

    test::UpdateDirectory files;
    headless::HeadlessForm form{ids::kMainDialog};
};

TEST_F(UpdateOverPty, UartLinkProgramsEveryPage) {
    start(sim::presets::with_lock_byte(0xFC), sim::Wiring::UartLink);
    update_with(two_pages());
    expect_programmed(two_pages());
    EXPECT_EQ(state->link_mode, LinkMode::UartLink);
}

TEST_F(UpdateOverPty, SpiLinkProgramsEveryPage) {
    start(sim::presets::with_lock_byte(0xFC), sim::Wiring::SpiAdapter);
    reach_over_spi();
    update_with(two_pages());
    expect_programmed(two_pages());
    EXPECT_EQ(state->link_mode, LinkMode::SpiLink);
}

}  // namespace
}  // namespace vl::e2e
