// The firmware update as the user runs it from menu item 1147, against the simulated
// controller on both links: what reaches the controller's flash, the page commands in their
// order, each refusal with its box, and what the update leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "sim/controller_presets.h"
#include "tests/update/update_rig.h"
#include "update/update_messages.h"
#include "update/update_procedure.h"

namespace vl::test {
namespace {

using sim::FlashBytes;
using sim::Wiring;

// The StatusField's text without its trailing blanks.
std::string status_text(const UpdateRig& rig) {
    std::string text = rig.form.item_text(ids::kStatusField);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class UpdateOnBothLinks : public ::testing::TestWithParam<Wiring> {};

INSTANTIATE_TEST_SUITE_P(Links, UpdateOnBothLinks,
                         ::testing::Values(Wiring::SpiAdapter, Wiring::UartLink), wiring_name);

// Pages 1 to 3: page 1 whole, page 2 in part with a byte that is 0xFF itself, page 3 one byte.
const FlashBytes kThreePages = [] {
    FlashBytes bytes = byte_range(0x40, 64);
    bytes[0x80] = 0x00;
    bytes[0x95] = 0xFF;
    bytes[0xBF] = 0x42;
    bytes[0xC7] = 0x99;
    return bytes;
}();

TEST_P(UpdateOnBothLinks, BothFormsLeaveExactlyTheFilesBytesAndReleaseTheLock) {
    for (bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        UpdateRig rig(sim::presets::with_lock_byte(0xFC), GetParam());
        const std::string path =
            scrambled ? rig.put_scrambled(kThreePages) : rig.put_plain(kThreePages);
        rig.update_with(path);

        EXPECT_EQ(rig.boxes(), "Warning!: Update starten?\n");
        EXPECT_EQ(rig.sim.controller().flash_pages(), sim::flash_pages_holding(kThreePages));
        EXPECT_EQ(rig.page_commands(), "W01 Y64 X01 W02 Y3 X02 W03 Y1 X03");
        EXPECT_EQ(rig.sim.controller().cell(13), 0xFD) << "bit 0 set, the others kept";
        EXPECT_EQ(rig.state.identity.version_word, kVersionInvalid);
        EXPECT_EQ(rig.desktop.beep_count(), 1);
        EXPECT_EQ(rig.recorded_path(), path);
        std::vector<StatusShown> expected{{"", false},
                                          {kFittingName, true},
                                          {"Update laeuft", true},
                                          {"OK", true},
                                          {"OK", false}};
        if (GetParam() == Wiring::SpiAdapter) {
            // The SPI probe blanks it; the file name shows again while the file is checked.
            expected.insert(expected.begin() + 2, {{"", true}, {kFittingName, true}});
        }
        EXPECT_EQ(rig.form.statuses_painted(), expected);
        EXPECT_EQ(rig.desktop.dispatch_count(), 0) << "done within the first second";
    }
}

// The page logic: select before the first byte, program the page selected last at every change
// of page and once after the end, and a page returned to is selected, loaded and programmed again.
TEST(UpdatePages, SelectLoadAndProgramFollowThePagesOfTheRecords) {
    const struct {
        const char* name;
        std::vector<uint32_t> addresses;
        const char* commands;
        std::vector<uint32_t> pages_programmed;  // as the command's outcome lists them
    } cases[] = {
        {"single page", {0x40, 0x41, 0x7F, 0x55}, "W01 Y4 X01", {1}},
        {"crossing to the next page", {0x7E, 0x7F, 0x80}, "W01 Y2 X01 W02 Y1 X02", {1, 2}},
        {"page returned to", {0x40, 0x80, 0x41}, "W01 Y1 X01 W02 Y1 X02 W01 Y1 X01", {1, 2, 1}},
        {"page 0 first", {0x00, 0x3F}, "W00 Y2 X00", {0}},
        {"the last page of the flash", {0x1FFF}, "W7F Y1 X7F", {0x7F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRig rig;
        // The plain text keeps the records' order, which the page logic follows.
        std::vector<std::string> lines;
        for (uint32_t address : c.addresses) {
            lines.push_back(pack::record_line_of({static_cast<uint16_t>(address), 0x11}));
        }
        rig.update_with(rig.put(kFittingName, plain_text(lines)));
        EXPECT_EQ(rig.page_commands(), c.commands);
        EXPECT_EQ(rig.desktop.beep_count(), 1);
        EXPECT_EQ(rig.state.outcome.failure, Failure::None);
        EXPECT_EQ(rig.state.outcome.pages_programmed, c.pages_programmed);
    }
}

TEST(UpdatePages, APageReturnedToHoldsOnlyWhatItsLastVisitLoaded) {
    UpdateRig rig;
    rig.update_with(rig.put(kFittingName, plain_text({"0040:0011", "0080:0022", "0041:0033"})));
    EXPECT_EQ(rig.sim.controller().flash_pages(),
              sim::flash_pages_holding({{0x41, 0x33}, {0x80, 0x22}}));
}

// Refusals before the first page, and before the user is asked to confirm an update that would
// then be refused: each box alone, and no page command at all.
TEST(UpdateRefusals, BadFilesAreRefusedWholeBeforeTheQuestion) {
    const std::string good = pack::record_line_of({0x40, 0x12});
    const std::string error6 = "Error: file error 6!\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string boxes;
    } cases[] = {
        {"a late record without \":\"", plain_text({good, good, "0041 0012"}), ": file error 5!\n"},
        {"a lower-case digit", plain_text({good, "00a1:0012"}), error6},
        {"\"?\" in the address", plain_text({good, "004?:0012"}), error6},
        {"\"@\" in the data byte", plain_text({good, "0041:001@"}), error6},
        {"a short line", plain_text({good, "0041:00"}), error6},
        {"a page above 255, which the link cannot name", plain_text({good, "4000:0012"}), error6},
        {"page 128, beyond the chip's 8 KiB of flash", plain_text({good, "2000:0012"}), error6},
        {"a plain file whose data ends at once", std::string("\0\0\0\0:0011\n", 10),
         ": file error 4!\n"},
        {"a scrambled header without pairs",
         pack::scrambled_update_bytes(std::vector<std::string>{}, 7), ": file error 4!\n"},
        {"a scrambled record without \":\"",
         pack::scrambled_update_bytes(std::vector<std::string>{good, "0041"}, 7), error6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRig rig;
        rig.update_with(rig.put(kFittingName, c.bytes));
        EXPECT_EQ(rig.boxes(), c.boxes);
        EXPECT_EQ(rig.page_commands(), "");
        EXPECT_TRUE(rig.sim.controller().flash_pages().empty());
        EXPECT_EQ(rig.state.identity.version_word, 0x1011) << "the version just read stays";
        EXPECT_EQ(status_text(rig), "");
        EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
        EXPECT_EQ(rig.desktop.beep_count(), 0);
    }
}

// A file far larger than any update is refused before its form is told, let alone its checksum
// summed over every byte.
TEST(UpdateRefusals, AFileBeyondTheSizeLimitIsFileError1) {
    UpdateRig rig;
    const std::string path =
        rig.put(kFittingName, plain_text({pack::record_line_of({0x40, 0x12})}));
    std::filesystem::resize_file(path, kLargestUpdateFile + 1);
    rig.update_with(path);
    EXPECT_EQ(rig.boxes(), ": file error 1!\n");
    EXPECT_EQ(rig.page_commands(), "");
    EXPECT_EQ(status_text(rig), "");
}

TEST(UpdateRefusals, InvalidCharacterIsShownAsAFailedCommandOfTheMainWindow) {
    UpdateRig rig;
    rig.update_with(rig.put(kFittingName, plain_text({"00a1:0012"})));
    ASSERT_EQ(rig.desktop.messages().size(), 1u);
    EXPECT_EQ(rig.desktop.messages()[0].owner, &rig.form);
}

TEST(UpdateRefusals, FlippedScrambledBitIsAWrongFileBeforeTheConfirmation) {
    UpdateRig rig;
    std::string bytes = pack::scrambled_update_bytes(load_bytes(kThreePages));
    bytes[170] = static_cast<char>(bytes[170] ^ 0x01);
    rig.update_with(rig.put(kFittingName, bytes));
    EXPECT_EQ(rig.boxes(), "ERROR:: wrong file!\n");
    EXPECT_EQ(rig.page_commands(), "");
}

// The controller's version against the file's name, and what each outcome leaves.
TEST(UpdateVersions, VersionDecidesTheConfirmationOrTheRefusal) {
    const std::string fitting_scrambled = "scrambled";
    const struct {
        const char* name;
        sim::ControllerConfig controller;
        std::string file_name;
        bool corrupt;  // one bit of a scrambled file's body flipped
        std::string boxes;
        int version_after;
        std::string status_after;  // "OK": programmed
        bool status_enabled_after;
    } cases[] = {
        {"fitting the second field", sim::presets::full_featured(), "X1000-1011.upd", false,
         "Warning!: Update starten?\n", kVersionInvalid, "OK", false},
        {"first field without a hex digit", sim::presets::full_featured(), "XZZZZ-1011.upd", false,
         "Warning!: Update starten?\n", kVersionInvalid, "OK", false},
        {"fitting neither field", sim::presets::full_featured(), "V1012-1013.upd", false,
         ": Datei nicht kompatibel!\n", 0x1011, "", false},
        {"a backslash is part of the name", sim::presets::full_featured(), "x\\V1011-1012.upd",
         false, ": Datei nicht kompatibel!\n", 0x1011, "", false},
        {"no setup: the long confirmation", sim::presets::version_ffff(), "V0000-0000.upd", false,
         "Warning!: " + std::string(kConfirmWithoutSetup) + "\n", kVersionInvalid, "OK", false},
        {"no setup: verified before the confirmation", sim::presets::version_ffff(),
         "V0000-0000.upd", true, "ERROR:: wrong file!\n", kVersionInvalid, "", false},
        {"top bits 2", sim::presets::other_family(), "V2105-2105.upd", false,
         "ERROR!: Bitte kompatibles Setup-Programm downloaden!\n", kVersionInvalid,
         "V2105-2105.upd", true},  // the StatusField keeps the file name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRig rig(c.controller);
        std::string bytes = pack::scrambled_update_bytes(load_bytes(byte_range(0x40, 8)));
        if (c.corrupt) {
            bytes[165] = static_cast<char>(bytes[165] ^ 0x10);
        }
        rig.update_with(rig.put(c.file_name, bytes));
        EXPECT_EQ(rig.boxes(), c.boxes);
        EXPECT_EQ(rig.state.identity.version_word, c.version_after);
        EXPECT_EQ(status_text(rig), c.status_after);
        EXPECT_EQ(rig.form.is_enabled(ids::kStatusField), c.status_enabled_after);
        EXPECT_EQ(rig.page_commands().empty(), c.status_after != "OK");
    }
}

TEST(UpdateVersions, NameWithoutUpdIsJudgedByItsOwnName) {
    UpdateRig rig;
    const std::string earlier = rig.put_plain(byte_range(0x40, 4));
    rig.update_with(earlier, MessageResult::Cancel);
    ASSERT_EQ(rig.state.update_file_name, kFittingName);
    rig.desktop.queue_file_choice(rig.put_plain(byte_range(0x40, 4), "V9999-9999.bin"));
    rig.form.choose_menu(ids::kMenuUpdate);
    EXPECT_EQ(rig.boxes(), "Warning!: Update starten?\n: Datei nicht kompatibel!\n");
    EXPECT_EQ(rig.state.update_file_name, "V9999-9999.bin");
    EXPECT_EQ(rig.recorded_path(), earlier) << "a name without .upd is not recorded";
    EXPECT_EQ(rig.page_commands(), "");
}

TEST(UpdateSteps, TheFileProgrammedIsTheOneChosenThoughItsRecordedPathIsCut) {
    UpdateRig rig;
    const std::string cut = rig.put_plain(byte_range(0x40, 2));
    const std::string chosen = rig.put_plain(byte_range(0x80, 3), kFittingName + ".old");
    rig.update_with(chosen);
    EXPECT_EQ(rig.sim.controller().flash_pages(), sim::flash_pages_holding(byte_range(0x80, 3)));
    EXPECT_EQ(rig.recorded_path(), cut);
}

TEST(UpdateSteps, CancelLeavesThePathRecordedAndNoPageTouched) {
    UpdateRig rig;
    const std::string path = rig.put_scrambled(kThreePages);
    rig.update_with(path, MessageResult::Cancel);
    EXPECT_EQ(rig.recorded_path(), path);
    EXPECT_EQ(rig.page_commands(), "");
    EXPECT_TRUE(rig.sim.controller().flash_pages().empty());
    EXPECT_EQ(rig.state.identity.version_word, 0x1011);
    EXPECT_EQ(status_text(rig), "");
    EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
}

TEST(UpdateSteps, ChooserAsksForUpdateFilesAndEarlyExitsTouchNothing) {
    {
        UpdateRig rig;
        rig.form.choose_menu(ids::kMenuUpdate);  // the chooser is cancelled
        ASSERT_EQ(rig.desktop.file_choices().size(), 1u);
        EXPECT_EQ(rig.desktop.file_choices()[0].title, "Open a File");
        EXPECT_EQ(rig.desktop.file_choices()[0].filter_label, "*.upd");
        EXPECT_EQ(rig.desktop.file_choices()[0].filter_pattern, "*.upd");
        EXPECT_EQ(rig.boxes(), "");
        EXPECT_EQ(rig.sim.controller().command_log_text(), "");
    }
    {
        UpdateRig rig;
        rig.state.port.serial_chosen = false;
        rig.form.choose_menu(ids::kMenuUpdate);
        EXPECT_EQ(rig.boxes(), "ERROR!:   PORT ?\n");
        EXPECT_TRUE(rig.desktop.file_choices().empty());
    }
    {
        UpdateRig rig;
        const std::string missing = (rig.files.path() / kFittingName).string();
        rig.update_with(missing);
        EXPECT_EQ(rig.boxes(), ": open error!\n");
        EXPECT_EQ(rig.recorded_path(), "");
        EXPECT_EQ(rig.sim.controller().command_log_text(), "");
    }
    {
        UpdateRig rig({}, Wiring::SpiAdapter, {.adapter_present = false});
        rig.update_with(rig.put_plain(kThreePages));
        EXPECT_NE(rig.boxes().find("No Adaptor found"), std::string::npos) << rig.boxes();
        EXPECT_EQ(status_text(rig), "");
        EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
    }
}

// Failures of the controller or the port in the middle of programming.
TEST_P(UpdateOnBothLinks, ProgrammingFailuresStopWithTheirBox) {
    const struct {
        const char* name;
        sim::ControllerFaults faults;
        std::optional<int> vanish_after_pages;
        std::string box;
        FlashBytes flash_after;
        Failure failure;
    } cases[] = {
        {"page 1 fails at the change of page",
         {.failing_page = 1},
         {},
         ": Read/write error - code1!\n",
         {},
         Failure::ProgrammingFailed},
        {"the last page fails",
         {.failing_page = 3},
         {},
         ": Read/write error!\n",
         [] {
             FlashBytes first_two = kThreePages;
             first_two.erase(0xC7);
             return first_two;
         }(),
         Failure::ProgrammingFailed},
        // Told first that the firmware is incomplete and how to mend it.
        {"the port vanishes after page 1",
         {},
         1,
         "ERROR!: Update unterbrochen! Die Firmware des Reglers ist unvollständig.\n"
         "Bitte das Update mit derselben Datei erneut ausführen: V1011-1012.upd\n"
         ": Read/write error - code1!\n",
         byte_range(0x40, 64),
         Failure::AdapterMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::ControllerConfig controller = sim::presets::with_lock_byte(0xFC);
        controller.faults = c.faults;
        UpdateRig rig(controller, GetParam(), {.port_vanishes_after_pages = c.vanish_after_pages});
        rig.update_with(rig.put_plain(kThreePages));
        EXPECT_EQ(rig.boxes(), "Warning!: Update starten?\n" + c.box);
        EXPECT_EQ(rig.state.outcome.failure, c.failure);
        EXPECT_EQ(rig.sim.controller().flash_pages(), sim::flash_pages_holding(c.flash_after));
        EXPECT_EQ(rig.sim.controller().cell(13), 0xFC) << "the lock stays";
        EXPECT_EQ(rig.state.identity.version_word, 0x1011);
        EXPECT_EQ(status_text(rig), "");
        EXPECT_FALSE(rig.form.is_enabled(ids::kStatusField));
        EXPECT_EQ(rig.desktop.beep_count(), 0);
    }
}

// A controller that stops answering in the middle of the pages, its adapter still there: the line
// is lost, not the adapter, and the user learns that the firmware is incomplete.
TEST(UpdateInterrupted, AControllerSilentInThePagesIsALostLine) {
    sim::ControllerConfig controller;
    // The handshake's three replies and the two version cells, then page 1 (a select, 64 loads
    // and the program command) and a few loads of page 2.
    controller.faults.uart_silent_after_replies = 3 + 2 + 66 + 4;
    UpdateRig rig(controller, Wiring::UartLink);
    rig.update_with(rig.put_plain(kThreePages));
    EXPECT_EQ(rig.boxes(),
              "Warning!: Update starten?\n"
              "ERROR!: Update unterbrochen! Die Firmware des Reglers ist unvollständig.\n"
              "Bitte das Update mit derselben Datei erneut ausführen: V1011-1012.upd\n"
              ": Read/write error - code1!\n");
    EXPECT_EQ(rig.state.outcome.failure, Failure::LineLost);
    EXPECT_EQ(rig.sim.controller().flash_pages().at(1),
              sim::flash_pages_holding(byte_range(0x40, 64)).at(1));
    EXPECT_EQ(rig.state.outcome.pages_programmed, std::vector<uint32_t>{1})
        << "page 2 went unanswered";
}

// What a progress observer is told: each change of percentage or page.
struct ProgressTold : UpdateProgressObserver {
    void update_progress(int percent, uint32_t page) override { told.push_back({percent, page}); }
    std::vector<std::pair<int, uint32_t>> told;
};

// Over the UART link each record takes about 3 ms: 640 records take about two seconds.
TEST(UpdateProgress, PercentageAndEventsOnlyAfterTheFirstSecond) {
    UpdateRig rig({}, Wiring::UartLink);
    ProgressTold progress;
    rig.state.observers.update = &progress;
    constexpr int kRecords = 640;
    rig.update_with(rig.put_plain(byte_range(0x40, kRecords)));
    ASSERT_EQ(rig.desktop.beep_count(), 1) << rig.boxes();

    const std::vector<std::string> texts = rig.texts_painted();
    const auto first_percent = std::find_if(
        texts.begin(), texts.end(), [](const auto& t) { return t.find('%') != std::string::npos; });
    ASSERT_NE(first_percent, texts.end());
    EXPECT_EQ(*(first_percent - 1), "Update laeuft");
    const int first = std::stoi(*first_percent);
    EXPECT_GT(first, 30) << "about half of the records pass in the first second";
    EXPECT_LT(first, 70);
    EXPECT_EQ(texts[texts.size() - 3], "100%");
    EXPECT_EQ(texts.back(), "OK");
    // One dispatch after each record from the first percentage on; a percent is 6.4 records.
    EXPECT_NEAR(rig.desktop.dispatch_count(), kRecords + 1 - first * kRecords / 100.0, 7);

    // The observer hears every percentage the window paints, and the pages as they come:
    // records 0x40 to 0x2BF fill pages 1 to 10.
    std::vector<std::string> percentages_painted;
    std::copy_if(first_percent, texts.end(), std::back_inserter(percentages_painted),
                 [](const auto& t) { return t.find('%') != std::string::npos; });
    std::vector<std::string> percentages_told;
    for (const auto& [percent, page] : progress.told) {
        if (percentages_told.empty() || percentages_told.back() != std::to_string(percent) + "%") {
            percentages_told.push_back(std::to_string(percent) + "%");
        }
    }
    EXPECT_EQ(percentages_told, percentages_painted);
    ASSERT_FALSE(progress.told.empty());
    EXPECT_TRUE(std::is_sorted(progress.told.begin(), progress.told.end()));
    EXPECT_EQ(progress.told.back(), (std::pair<int, uint32_t>{100, 10}));
}

TEST(UpdateQuestion, TheDetailNamesTheFileTheVersionsAndWhatNotToDo) {
    const struct {
        const char* name;
        sim::ControllerConfig controller;
        std::string file_name;
        std::string detail;
    } cases[] = {
        {"fitting", sim::presets::full_featured(), "V1011-1012.upd",
         "Datei: V1011-1012.upd\nRegler jetzt: V 10.11\nDie Datei passt zu: V 10.11, V 10.12"},
        {"one field without a version", sim::presets::full_featured(), "XZZZZ-1011.upd",
         "Datei: XZZZZ-1011.upd\nRegler jetzt: V 10.11\nDie Datei passt zu: V 10.11"},
        {"no setup", sim::presets::version_ffff(), "V0000-0000.upd",
         "Datei: V0000-0000.upd\nRegler jetzt: Version unbekannt (kein RC-Setup)\n"
         "Die Datei passt zu: V 00.00, V 00.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateRig rig(c.controller);
        std::string line_meanwhile;
        rig.desktop.on_question = [&] { line_meanwhile = rig.form.status_detail(); };
        // Cancelled: the question is all that is looked at.
        rig.update_with(rig.put_plain(byte_range(0x40, 4), c.file_name), MessageResult::Cancel);
        EXPECT_EQ(line_meanwhile, "Update " + c.file_name + ": Regler und Datei werden geprüft");
        ASSERT_EQ(rig.desktop.messages().size(), 1u) << rig.boxes();
        const headless::RecordedMessage& question = rig.desktop.messages()[0];
        EXPECT_EQ(question.caption, "Warning!");
        EXPECT_EQ(question.buttons, MessageButtons::OkCancel);
        EXPECT_EQ(question.detail,
                  c.detail +
                      "\n\nWährend des Updates den Adapter nicht abziehen und den Regler "
                      "nicht abschalten.");
        EXPECT_TRUE(rig.page_commands().empty());
    }
}

// The window's own progress bar follows the percentage from the first one shown to 100, and the
// line under the StatusField tells what not to do while the pages are programmed.
TEST(UpdateProgress, TheWindowsBarEndsFullAtTheRealEnd) {
    UpdateRig rig({}, Wiring::UartLink);
    std::vector<std::string> details;
    rig.desktop.on_dispatch = [&] { details.push_back(rig.form.status_detail()); };
    rig.update_with(rig.put_plain(byte_range(0x40, 640)));
    ASSERT_EQ(rig.desktop.beep_count(), 1) << rig.boxes();
    const std::vector<int>& shown = rig.form.progress_shown();
    ASSERT_GE(shown.size(), 20u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.front(), 0);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_EQ(rig.form.progress(), 100) << "the final state stays until the next command";
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(details.front(), "Update " + kFittingName +
                                   " läuft: Adapter nicht abziehen, Regler nicht abschalten!");
    // Afterwards the line says that the form no longer shows the controller's values.
    EXPECT_EQ(rig.form.status_detail(), "Port: COM1");  // nothing was read before
    rig.form.click(ids::kReadButton);
    EXPECT_EQ(rig.form.progress(), std::nullopt);

    // An update too quick for a percentage still ends with a full bar, and the values read
    // before it no longer count; a refused one ends with no bar.
    rig.update_with(rig.put_plain(byte_range(0x40, 4)));
    EXPECT_EQ(rig.form.progress(), 100);
    EXPECT_EQ(rig.form.status_detail(), "Port: COM1  –  Werte nicht mehr aktuell: bitte neu lesen");
    rig.update_with(rig.put_plain(byte_range(0x40, 4)), MessageResult::Cancel);
    EXPECT_EQ(rig.form.progress(), std::nullopt);
}

TEST(UpdateJobs, EveryOtherCommandIsRefusedWhileTheUpdateRuns) {
    UpdateRig rig({}, Wiring::UartLink);
    int dispatches = 0;
    std::optional<CommandOutcome> refused;
    rig.desktop.on_dispatch = [&] {
        if (++dispatches > 1) {
            return;
        }
        rig.sim.controller().clear_command_log();
        refused = rig.handler.run(rig.form, ids::kWriteButton);
        rig.form.click(ids::kReadButton);
        rig.form.choose_menu(ids::kMenuUpdate);
        rig.form.choose_menu(ids::kMenuLockFunctions);
        rig.form.choose_menu(ids::kMenuCom1 + 1);
        rig.form.click(ids::kCancel);      // "Ende"
        end_program(rig.state, rig.form);  // the end of the program, however it is reached
    };
    rig.update_with(rig.put_plain(byte_range(0x40, 640)));
    EXPECT_GT(dispatches, 1);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->failure, Failure::Busy);
    EXPECT_EQ(rig.state.outcome.failure, Failure::None) << "the update keeps its own outcome";
    EXPECT_EQ(rig.boxes(), "Warning!: Update starten?\n");
    EXPECT_EQ(rig.desktop.file_choices().size(), 1u);
    EXPECT_TRUE(rig.desktop.dialogs_run().empty());
    EXPECT_FALSE(rig.form.ended());
    EXPECT_EQ(rig.state.port.label, "COM1");
    // From the first dispatch on only the update's own cell commands: the lock flags.
    std::vector<sim::CommandKind> cell_commands;
    for (const auto& record : rig.sim.controller().command_log()) {
        if (record.kind == sim::CommandKind::Read || record.kind == sim::CommandKind::Write) {
            EXPECT_EQ(record.operands.at(0), 13);
            cell_commands.push_back(record.kind);
        }
    }
    EXPECT_EQ(cell_commands, (std::vector{sim::CommandKind::Read, sim::CommandKind::Write}));
    EXPECT_FALSE(rig.state.job_running);

    rig.form.click(ids::kReadButton);  // afterwards the window works again
    EXPECT_EQ(rig.form.item_text(ids::kStatusField), "OK");
}

}  // namespace
}  // namespace vl::test
