// The firmware update in English: its question with the detail under it, the StatusField, the
// line under it and its refusals speak English; the numbers, file names and versions stay.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/texts.h"
#include "sim/controller_presets.h"
#include "tests/support/german_text.h"
#include "tests/update/update_rig.h"

namespace vl::test {
namespace {

// Closes the detail of each expected question. The two leading line feeds put a blank line between
// the facts about the file and this warning.
constexpr std::string_view kSafety =
    "\n\nDuring the update do not unplug the adapter and do not switch the controller off.";

// Runs three updates that go through and one that is refused, each compared with exact English
// texts first. Then every text gathered from the boxes, the StatusField and the line under it is
// searched for German, which also catches a text that no exact comparison names.
TEST(UpdateInEnglish, TheQuestionTheProgressAndTheRefusalsSpeakEnglish) {
    const struct {
        const char* name;
        sim::ControllerConfig controller;
        sim::Wiring wiring;
        std::string file_name;
        std::string boxes;
        std::string detail;       // under the question
        std::string status_last;  // the StatusField at the end
    } flows[] = {
        {"programmed", sim::presets::full_featured(), sim::Wiring::UartLink, kFittingName,
         "Warning!: Start the update?\n",
         "File: V1011-1012.upd\nController now: V 10.11\nThe file fits: V 10.11, V 10.12" +
             std::string(kSafety),
         "OK"},
        {"no setup", sim::presets::version_ffff(), sim::Wiring::SpiAdapter, "V0000-0000.upd",
         "Warning!: Compatibility cannot be checked, as no RC setup has been made.\n"
         "A setup is strongly recommended.\n"
         "Start the update without a setup all the same?\n",
         "File: V0000-0000.upd\nController now: version unknown (no RC setup)\n"
         "The file fits: V 00.00, V 00.00" +
             std::string(kSafety),
         "OK"},
        {"one field without a version", sim::presets::full_featured(), sim::Wiring::SpiAdapter,
         "XZZZZ-1011.upd", "Warning!: Start the update?\n",
         "File: XZZZZ-1011.upd\nController now: V 10.11\nThe file fits: V 10.11" +
             std::string(kSafety),
         "OK"},
        {"fitting neither version", sim::presets::full_featured(), sim::Wiring::SpiAdapter,
         "V1012-1013.upd", ": File not compatible!\n", "", ""},
    };
    for (const auto& flow : flows) {
        SCOPED_TRACE(flow.name);
        // Set before the rig is built, so that texts the window takes up during its construction
        // are English too. It is renewed for each flow and outlives that flow's rig.
        const LanguageScope english(Language::English);
        UpdateRig rig(flow.controller, flow.wiring);
        std::vector<std::string> lines_meanwhile;
        // The line under the StatusField changes as the update goes on, so it is sampled while the
        // question is open and at each dispatch. Reading it after the update would give the final
        // text alone.
        rig.desktop.on_question = [&] { lines_meanwhile.push_back(rig.form.status_detail()); };
        rig.desktop.on_dispatch = [&] { lines_meanwhile.push_back(rig.form.status_detail()); };
        // 640 bytes from 0x40 on fill pages 1 to 10, enough records to keep the UART flow busy
        // beyond its first second.
        rig.update_with(rig.put_plain(byte_range(0x40, 640), flow.file_name));
        EXPECT_EQ(rig.boxes(), flow.boxes);
        std::vector<std::string> shown = rig.texts_painted();
        for (const headless::RecordedMessage& box : rig.desktop.messages()) {
            shown.insert(shown.end(), {box.text, box.caption, box.detail});
            // The question is told from the refusals by its two buttons. The refused flow shows no
            // such box, so its empty detail is not compared with anything.
            if (box.buttons == MessageButtons::OkCancel) {
                EXPECT_EQ(box.detail, flow.detail);
            }
        }
        shown.insert(shown.end(), lines_meanwhile.begin(), lines_meanwhile.end());
        for (const std::string& text : shown) {
            EXPECT_EQ(german_in(text), "") << text;
        }
        EXPECT_EQ(rig.texts_painted().back(), flow.status_last);
        // A refused file gets neither a question nor a running update, so these checks hold for
        // the programmed flows alone.
        if (flow.status_last == "OK") {
            // Stops the test here if nothing was sampled, because front() on an empty vector is
            // undefined.
            ASSERT_GE(lines_meanwhile.size(), 1u);
            EXPECT_EQ(lines_meanwhile.front(),
                      "Update " + flow.file_name + ": checking the controller and the file");
            // Searched for anywhere in the list, since percentages may be painted between this
            // text and the final "OK".
            const std::vector<std::string> painted = rig.texts_painted();
            EXPECT_NE(std::find(painted.begin(), painted.end(), "Update running"), painted.end());
        }
        // Over the UART link the update takes more than a second, so the window handles its
        // events meanwhile: the line under the StatusField tells what not to do.
        if (flow.wiring == sim::Wiring::UartLink) {
            // Entry 0 was sampled at the question and entry 1 at the first dispatch, so a second
            // entry must exist before it is read.
            ASSERT_GE(lines_meanwhile.size(), 2u);
            EXPECT_EQ(lines_meanwhile[1], "Update " + flow.file_name +
                                              " running: do not unplug the adapter, do not "
                                              "switch the controller off!");
        }
    }
}

TEST(UpdateInEnglish, ALineLostInThePagesTellsThatTheFirmwareIsIncomplete) {
    const LanguageScope english(Language::English);
    sim::ControllerConfig controller;
    // The handshake's three replies and the two version cells, then page 1 and a few loads of
    // page 2.
    controller.faults.uart_silent_after_replies = 3 + 2 + 66 + 4;
    // The fault counts replies on the UART, hence this wiring. Its 75 replies include 66 for page
    // 1: one select, 64 loads and one program command.
    UpdateRig rig(controller, sim::Wiring::UartLink);
    // The 192 bytes fill pages 1 to 3, so the silence falls after one page is programmed and
    // before the file is done.
    rig.update_with(rig.put_plain(byte_range(0x40, 3 * 64)));
    // The order matters: the user first reads that the firmware is incomplete and which file mends
    // it, then the general error.
    EXPECT_EQ(rig.boxes(),
              "Warning!: Start the update?\n"
              "ERROR!: Update interrupted! The controller's firmware is incomplete.\n"
              "Please run the update again with the same file: V1011-1012.upd\n"
              ": Read/write error - code1!\n");
}

}  // namespace
}  // namespace vl::test
