// Read, Write and the lock functions in English, on both links: the boxes, the StatusField, the
// lists and the lock dialog speak English; and a parameter set file is the same file whichever
// language saved it, so that either language reads it back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "params/param_set.h"
#include "params/param_set_form.h"
#include "params_rig.h"
#include "resources/texts.h"
#include "tests/support/german_text.h"

namespace vl::test {
namespace {

using EnglishTexts = BothLinks;

// Everything a flow showed: the boxes with their captions and details, the StatusField at each
// repaint, the line under it and the entries of the lists.
std::vector<std::string> texts_shown(const ParamsRig& rig) {
    std::vector<std::string> shown;
    for (const auto& message : rig.desktop.messages()) {
        // One box gives three entries, text, caption and detail, so a German word in any of the
        // three is found by the language check.
        shown.insert(shown.end(), {message.text, message.caption, message.detail});
    }
    for (const StatusShown& status : rig.form.statuses_painted()) {
        shown.push_back(status.text);
    }
    shown.push_back(rig.form.status_detail());
    // The entries are taken from the whole list and not just from the selection, so an entry
    // nobody chose is checked for its language too.
    for (int list : {ids::kBrakeList, ids::kTimingList}) {
        for (const std::string& entry : rig.form.list_entries(list)) {
            shown.push_back(entry);
        }
    }
    return shown;
}

// Searches the repaints recorded so far and not the field's present text, because a progress text
// such as "reading....." may have been replaced by the time the flow ends. The match is exact: a
// longer text that merely contains the wanted one does not count.
bool painted(const ParamsRig& rig, std::string_view text) {
    for (const StatusShown& status : rig.form.statuses_painted()) {
        if (status.text == text) {
            return true;
        }
    }
    return false;
}

TEST_P(EnglishTexts, ReadWriteAndTheLockFunctionsSpeakEnglish) {
    // One way of using the form. The run function drives the rig and may add texts to
    // dialog_texts; flows that open no dialog leave it empty, which the test uses below to tell
    // the two kinds apart.
    struct Flow {
        const char* name;
        std::function<void(ParamsRig&, std::vector<std::string>& dialog_texts)> run;
        std::string boxes;         // "caption: text", "(main)" for a box the main window owns
        std::string_view painted;  // a StatusField text the flow shows on its way
    };
    // Builds a flow that reads, edits the form and clicks Write. The edit comes after the Read so
    // that it changes a form already filled from the controller. It is captured by value, because
    // the returned function is called long after write_with has returned.
    auto write_with = [](std::function<void(headless::HeadlessForm&)> edit) {
        return [edit](ParamsRig& rig, std::vector<std::string>&) {
            rig.read_ok();
            edit(rig.form);
            rig.form.click(ids::kWriteButton);
        };
    };
    // Builds a flow that goes through the lock dialog. The before step runs after the main Read,
    // so a cell or fault it changes is first met by the dialog's own reading; ticks are the check
    // boxes clicked between the dialog's Read and Write.
    auto lock_dialog = [](std::function<void(ParamsRig&)> before, std::vector<int> ticks = {}) {
        return [before, ticks](ParamsRig& rig, std::vector<std::string>& dialog_texts) {
            rig.read_ok();
            before(rig);
            // The script has to be queued before the menu item is chosen, since it runs while the
            // dialog is open. Its reference captures stay valid because choose_menu follows within
            // the same call.
            rig.desktop.queue_dialog_script(ids::kLockDialog, [&](headless::HeadlessForm& dialog) {
                dialog.click(ids::kLockRead);
                for (int id : ticks) {
                    dialog.click(id);
                }
                dialog.click(ids::kLockWrite);
                // The texts are collected after both clicks, so they are the ones the dialog still
                // shows after a refusal or a failed write. Their order must match the expected
                // list at the end of the test.
                dialog_texts.push_back(std::string(dialog.caption()));
                for (int id : {ids::kLockRead, ids::kLockWrite, ids::kCancel, ids::kLockRcSetup,
                               ids::kLockTestProgram}) {
                    dialog_texts.push_back(dialog.item_text(id));
                }
            });
            rig.form.choose_menu(ids::kMenuLockFunctions);
        };
    };
    const Flow flows[] = {
        {"read", [](ParamsRig& rig, auto&) { rig.form.click(ids::kReadButton); }, "",
         "reading....."},
        {"write", write_with([](auto&) {}), "", "writing....."},
        {"write, full speed too low",
         write_with([](auto& f) { f.type_text(ids::kFullSpeedField, "1.79"); }),
         "Error! (main): Full speed 1.8 - 2.3ms !\n", "OK"},
        {"write, brake with RPM control",
         write_with([](auto& f) { f.select_entry(ids::kBrakeList, 1); }),
         "Error! (main): Brake not possible with RPM control!\n", "OK"},
        {"write, undervoltage switch-off with RPM control",
         write_with([](auto& f) { f.click(ids::kUndervoltageSwitchOff); }),
         "Error! (main): Undervoltage switch-off not possible with RPM control!\n", "OK"},
        {"write, counter out of range",
         write_with([](auto& f) { f.type_text(ids::kLogTransmitterField, "300"); }),
         "Error! (main): Counter 0 - 255!\n", "OK"},
        {"lock functions", lock_dialog([](ParamsRig&) {}), "", "ok"},
        {"lock functions of an early version", lock_dialog([](ParamsRig& rig) {
             // Cells 32 and 33 are the high and the low byte of the version word, so the dialog
             // reads 0x1002 here, which it refuses. Set any earlier, the main Read would have met
             // the changed version as well.
             rig.controller().set_cell(32, 0x10);
             rig.controller().set_cell(33, 0x02);
         }),
         "ERROR!: Function not available with this controller version!\n", "OK"},
        {"lock functions, the lock byte not taken",
         lock_dialog([](ParamsRig& rig) { rig.controller().faults().stuck_cell = 13; },
                     {ids::kLockTestProgram}),
         "Error!: Write error!\nError!: Write error!\n", "OK"},
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        // Declared before the rig, so English is in force while the form is built, and it outlasts
        // the rig because locals are destroyed in reverse order.
        const LanguageScope english(Language::English);
        ParamsRig rig(sim::presets::full_featured(), GetParam());
        std::vector<std::string> dialog_texts;
        flow.run(rig, dialog_texts);
        // Each box adds one line ending in a line break, so the comparison fixes number, order,
        // caption, text and owner at once. An empty string means that the flow must show no box.
        EXPECT_EQ(box_lines(rig.desktop, "\n", &rig.form), flow.boxes);
        EXPECT_TRUE(painted(rig, flow.painted)) << flow.painted;
        std::vector<std::string> shown = texts_shown(rig);
        // The dialog's texts join those of the main form, so one loop checks the language of both.
        shown.insert(shown.end(), dialog_texts.begin(), dialog_texts.end());
        for (const std::string& text : shown) {
            EXPECT_EQ(german_in(text), "") << text;
        }
        // Flows without the lock dialog have nothing to compare here. For those with it the
        // wording is the same whether the lock byte was written, refused or not taken.
        if (!dialog_texts.empty()) {
            EXPECT_EQ(dialog_texts,
                      (std::vector<std::string>{"Lock Functions", "Read", "Write", "End",
                                                "lock RC-setup", "lock testprogram"}));
        }
    }
}

TEST_P(EnglishTexts, TheBrakeListHasEnglishEntriesAndTheTimingListItsNumbers) {
    const LanguageScope english(Language::English);
    // Cell 17 holds the position in the brake list, so 2 selects the third entry, "medium". The 64
    // in cell 18 is shown as "auto", the last timing entry.
    ParamsRig rig(with_cells(sim::presets::full_featured(), {{17, 2}, {18, 64}}), GetParam());
    rig.read_ok();
    EXPECT_EQ(rig.form.list_entries(ids::kBrakeList),
              (std::vector<std::string>{"off", "hard", "medium", "soft"}));
    // The angles keep their decimal comma and leading blank in English. The two escaped bytes are
    // the degree sign in UTF-8.
    EXPECT_EQ(rig.form.list_entries(ids::kTimingList),
              (std::vector<std::string>{" 0\xC2\xB0", " 7,5\xC2\xB0", "15,0\xC2\xB0",
                                        "22,5\xC2\xB0", "30,0\xC2\xB0", "auto"}));
    EXPECT_EQ(rig.form.item_text(ids::kBrakeList), "medium");
    EXPECT_EQ(rig.form.item_text(ids::kTimingList), "auto");
}

// The set of a Read, saved in one language, is the same file in the other one, keeps the German
// entries and radio labels, and reads back there into the same choices.
TEST_P(EnglishTexts, ASetFileIsTheSameInBothLanguagesAndReadsBackInEither) {
    const sim::ControllerConfig controller =
        with_cells(sim::presets::full_featured(), {{17, 1}, {21, 2}, {26, 3}});
    // Each call builds its own rig from the same controller configuration, so the language is the
    // one thing that differs between the two files.
    auto saved_in = [&](Language language) {
        const LanguageScope scope(language);
        ParamsRig rig(controller, GetParam());
        rig.read_ok();
        return param_set_json(param_set_from_form(rig.state, rig.form));
    };
    const std::string english_file = saved_in(Language::English);
    const std::string german_file = saved_in(Language::German);
    EXPECT_EQ(english_file, german_file);
    // The quotes are part of the search, so the whole stored value must match and not just a part
    // of it. Looking in one file is enough, as the two were compared just before.
    for (std::string_view stored : {"\"hart\"", "\"2 Lipos\"", "\"hoch (für Helis)\""}) {
        EXPECT_NE(english_file.find(stored), std::string::npos) << stored;
    }
    struct Case {
        Language saved;
        Language read;
    };
    for (const Case c :
         {Case{Language::English, Language::German}, Case{Language::German, Language::English}}) {
        SCOPED_TRACE(std::string(code_of(c.saved)) + " to " + std::string(code_of(c.read)));
        const LanguageScope scope(c.read);
        // The file is parsed with the reading language already in force, so its German entries
        // must be recognised under English too.
        const auto parsed =
            parse_param_set(c.saved == Language::English ? english_file : german_file);
        // The refusal is fetched only when the assertion fails; on a parsed set std::get would
        // throw.
        ASSERT_TRUE(std::holds_alternative<ParamSet>(parsed))
            << std::get<SetRefusal>(parsed).text();
        // This controller is the plain preset without the three changed cells, and it is read
        // first so that the set is shown on a filled form.
        ParamsRig rig(sim::presets::full_featured(), GetParam());
        rig.read_ok();
        ASSERT_EQ(show_param_set(rig.state, rig.form, std::get<ParamSet>(parsed)), std::nullopt);
        EXPECT_EQ(rig.form.item_text(ids::kBrakeList),
                  c.read == Language::English ? "hard" : "hart");
        EXPECT_TRUE(rig.form.is_checked(ids::kCells2Lipo));
        EXPECT_TRUE(rig.form.is_checked(ids::kToleranceHigh));
        // The form may now show "hard", yet saving it again must give the file with "hart",
        // character for character. This closes the circle from file to form and back.
        EXPECT_EQ(param_set_json(param_set_from_form(rig.state, rig.form)), german_file);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, EnglishTexts,
                         ::testing::Values(sim::Wiring::SpiAdapter, sim::Wiring::UartLink),
                         wiring_name);

}  // namespace
}  // namespace vl::test
