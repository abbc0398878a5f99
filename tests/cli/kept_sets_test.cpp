// Every successful Read keeps its set: in the window (through the main window's command table)
// and on the command line; a set that cannot be kept never fails the Read.

#include "app/kept_sets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/kept_sets_dialog.h"
#include "params/param_set_form.h"
#include "tests/cli/cli_rig.h"
#include "tests/params/params_rig.h"
#include "tests/update/update_rig.h"

namespace vl::test {
namespace {

// Drives Reads, Writes and updates through simulated controllers, from the window and from the
// command line, and then looks at the files left in the sets directory. Changing a controller cell
// between two Reads makes the second set differ, so the number of files tells whether a set was
// kept or skipped. To make keeping fail, the tests put a plain file where a directory is needed.
// The dialog tests queue a script first and then choose the menu item that runs it. The last tests
// change environment variables of the whole process and put them back before they end.
TEST(KeptSets, TheWindowsReadKeepsTheSetItShows) {
    TempDirectory directory;
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    // None of these three levels exists yet in the fresh directory, so the first Read has to
    // create them all.
    rig.state.sets_directory = directory.path() + "/state/vlsetup/sets";
    rig.read_ok();
    rig.read_ok();
    ASSERT_EQ(list_kept_sets(rig.state.sets_directory).size(), 1u)
        << "a Read that finds the set kept last keeps no copy of it";
    // The cell is changed in the simulator itself, behind the form's back, so only the next Read
    // can find the new value.
    rig.controller().set_cell(14, 33);  // control speed
    rig.read_ok();

    const auto kept = list_kept_sets(rig.state.sets_directory);
    ASSERT_EQ(kept.size(), 2u) << "a second Read in the same second gets its own name";
    EXPECT_NE(kept[0].name, kept[1].name);
    EXPECT_TRUE(kept[0].name.ends_with("-V10.11-1F.json")) << kept[0].name;
    // The list runs from oldest to newest, so kept[1] is the set of the last Read. Its file must
    // hold exactly the text that the form's present values produce.
    EXPECT_EQ(file_text(kept[1].path), param_set_json(param_set_from_form(rig.state, rig.form)));

    struct stat info {};
    ASSERT_EQ(::stat(rig.state.sets_directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "one user's controllers";
    ASSERT_EQ(::stat(kept[0].path.c_str(), &info), 0);
    // For the file only the bits of group and others are tested; what the owner may do is left
    // open, unlike the directory's exact 0700.
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

// Fills the directory by hand to just over the limit of 200 and then reads twice, once unchanged
// and once changed. The first Read shows that a set equal to the newest is not kept, the second
// that pruning counts per controller and removes the oldest first.
TEST(KeptSets, ReadsOfOneControllerKeepTheNewestTwoHundredAndComparedWithTheNewest) {
    TempDirectory directory;
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.state.sets_directory = directory.path() + "/sets";
    rig.read_ok();
    const std::vector<KeptSet> first = list_kept_sets(rig.state.sets_directory);
    ASSERT_EQ(first.size(), 1u);
    // 200 older sets of this controller, one of another, and an older copy of what the controller
    // holds now: only the newest of the controller counts for the comparison.
    ParamSet older = first[0].set;
    // The preset's control speed is 20, so these copies differ from what the controller holds.
    older.control_speed = 7;
    ParamSet other = first[0].set;
    // The source is what tells controllers apart in the count below, so both its text and its word
    // are changed.
    other.source.version_text = "V10.12-1F";
    other.source.version_word = 0x1012;
    directory.write_file("sets/20000101-000000-V10.12-1F.json", param_set_json(other));
    directory.write_file("sets/20000101-000001-V10.11-1F.json", param_set_json(first[0].set));
    for (int i = 0; i < 199; ++i) {
        // The counter fills the time part of the name, from 000000 to 000198. Some of these are no
        // real clock times, but their order as text is all that the ages need.
        char name[64];
        std::snprintf(name, sizeof name, "sets/20010101-%06d-V10.11-1F.json", i);
        directory.write_file(name, param_set_json(older));
    }
    // Now 201 of this controller, the newest the one just read: an unchanged Read keeps nothing.
    rig.read_ok();
    // 201 sets of this controller and one of the other. The count stays above the limit because
    // this Read keeps nothing and so removes nothing either.
    EXPECT_EQ(list_kept_sets(rig.state.sets_directory).size(), 202u);

    // A changed one is kept, and the two oldest of its controller make room.
    rig.controller().set_cell(14, 33);
    // The new set makes 202 of this controller. Two must go to get back to 200: 20000101-000001
    // and 20010101-000000.
    rig.read_ok();
    const std::vector<KeptSet> kept = list_kept_sets(rig.state.sets_directory);
    std::size_t of_controller = 0;
    for (const KeptSet& k : kept) {
        // Counted by the source stored in each set, not by the version in the file name.
        of_controller += k.source == first[0].set.source ? 1 : 0;
    }
    EXPECT_EQ(of_controller, kKeptSetsPerController);
    ASSERT_EQ(kept.size(), kKeptSetsPerController + 1);
    // This is the oldest file of all, older than both that were removed, and it stays because its
    // own controller has just this one.
    EXPECT_EQ(kept[0].name, "20000101-000000-V10.12-1F.json") << "another controller's stays";
    // The first name left of this controller, which shows that exactly the two before it were
    // removed.
    EXPECT_EQ(kept[1].name, "20010101-000001-V10.11-1F.json");
    EXPECT_EQ(kept.back().set.control_speed, 33);
}

TEST(KeptSetsDialog, ListsTheSetsNewestFirstWithTheirDifferencesAndLoadsOne) {
    TempDirectory directory;
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.state.sets_directory = directory.path() + "/sets";
    rig.read_ok();
    rig.controller().set_cell(14, 33);  // control speed
    rig.read_ok();
    // The date in the name puts this file before the two real ones. The text is valid JSON but
    // lacks the values of a set, so it is listed without being readable.
    directory.write_file("sets/19991231-235959-V1.json", "{\"format\": 1}");
    const std::vector<KeptSet> kept = list_kept_sets(rig.state.sets_directory);
    ASSERT_EQ(kept.size(), 3u);

    // The script runs while choose_menu below has the dialog open, so it must be queued before. A
    // failed ASSERT in it leaves only the lambda, and the test goes on after the menu call.
    rig.desktop.queue_dialog_script(ids::kKeptSetsDialog, [&](headless::HeadlessForm& dialog) {
        const std::vector<std::string> entries = dialog.list_entries(ids::kKeptSetList);
        ASSERT_EQ(entries.size(), 3u);
        const std::string version = kept[2].source.version_text;
        // The dialog turns the order round: entry 0 is kept[2], entry 1 is kept[1] and entry 2 is
        // kept[0]. The newest equals the form because the last Read filled both.
        EXPECT_TRUE(entries[0].ends_with("  " + version + "  –  wie im Formular")) << entries[0];
        EXPECT_TRUE(entries[1].ends_with("  " + version + "  –  1 Unterschied")) << entries[1];
        EXPECT_EQ(entries[2], "31.12.1999 23:59:59  –  nicht lesbar");
        // The date and time of the name: "20261230-083716-..." shows as "30.12.2026 08:37:16".
        const std::string& name = kept[2].name;
        // The name holds year, month and day at 0, 4 and 6, a dash at 8, and hours, minutes and
        // seconds at 9, 11 and 13. Put together as shown they take 19 characters, the length cut
        // from the entry.
        EXPECT_EQ(entries[0].substr(0, 19), name.substr(6, 2) + "." + name.substr(4, 2) + "." +
                                                name.substr(0, 4) + " " + name.substr(9, 2) + ":" +
                                                name.substr(11, 2) + ":" + name.substr(13, 2));
        // The newest is chosen, and the form shows its values.
        EXPECT_EQ(dialog.list_selection(ids::kKeptSetList), 0);
        EXPECT_EQ(dialog.item_text(ids::kKeptSetDifferences),
                  "Keine Unterschiede: das Formular zeigt diese Werte.");
        // Selecting alone is not enough for the new text: the compare button is clicked after each
        // selection before the differences are read.
        dialog.select_entry(ids::kKeptSetList, 1);
        dialog.click(ids::kKeptCompareButton);
        EXPECT_EQ(dialog.item_text(ids::kKeptSetDifferences),
                  "control_speed: gesichert 20, im Formular 33");
        dialog.select_entry(ids::kKeptSetList, 2);
        dialog.click(ids::kKeptCompareButton);
        EXPECT_TRUE(dialog.item_text(ids::kKeptSetDifferences).starts_with("nicht lesbar: "));
        dialog.click(ids::kKeptLoadButton);  // refused: the dialog stays
        EXPECT_FALSE(dialog.ended());
        // Its effect is checked after the dialog, through the opened addresses. The dialog must
        // stay open, since the next steps still use it.
        dialog.click(ids::kKeptFolderButton);
        dialog.select_entry(ids::kKeptSetList, 1);
        dialog.click(ids::kKeptLoadButton);
        EXPECT_TRUE(dialog.ended());
    });
    rig.form.choose_menu(ids::kMenuKeptSets);
    // The one message comes from the refused load of the unreadable set; the load that worked adds
    // none.
    ASSERT_EQ(rig.message_texts().size(), 1u);
    EXPECT_TRUE(rig.message_texts()[0].starts_with("Parametersatz nicht geladen: "));
    EXPECT_EQ(rig.desktop.opened_urls(),
              std::vector<std::string>{"file://" + rig.state.sets_directory});
    // Loaded as a chosen file is: in the form, nothing sent, and said so under the StatusField.
    EXPECT_EQ(rig.form.item_text(ids::kControlSpeedField), " 20");
    EXPECT_TRUE(rig.controller().command_log().empty());
    EXPECT_NE(rig.form.status_detail().find(kept[1].name + " geladen"), std::string::npos)
        << rig.form.status_detail();
}

TEST(KeptSetsDialog, WithoutKeptSetsSaysHowTheyComeAbout) {
    TempDirectory directory;
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.state.sets_directory = directory.path() + "/sets";
    rig.desktop.queue_dialog_script(ids::kKeptSetsDialog, [&](headless::HeadlessForm& dialog) {
        EXPECT_TRUE(dialog.list_entries(ids::kKeptSetList).empty());
        EXPECT_EQ(dialog.item_text(ids::kKeptSetDifferences),
                  "Noch keine gesicherten Parametersätze: jedes Lesen sichert den gelesenen Satz.");
        for (int button : {ids::kKeptCompareButton, ids::kKeptLoadButton, ids::kKeptFolderButton}) {
            EXPECT_FALSE(dialog.is_enabled(button)) << button;
        }
        // With the other three buttons disabled, Cancel is what ends the dialog here.
        dialog.click(ids::kCancel);
        EXPECT_TRUE(dialog.ended());
    });
    rig.form.choose_menu(ids::kMenuKeptSets);
    // Without this check a menu item that opened no dialog would pass, as the expectations inside
    // the script would never run.
    EXPECT_EQ(rig.desktop.dialogs_run(), std::vector<int>{ids::kKeptSetsDialog});
}

// The last argument limits the lines, and the closing line about what is left out counts as one of
// them. Three differences fit a limit of 3. With a limit of 2 just one difference is shown and the
// second line speaks of the other 2.
TEST(KeptSetsDialog, ManyDifferencesEndWithHowManyAreLeftOut) {
    KeptSet kept;
    // Set by hand because this set comes from no file.
    kept.readable = true;
    kept.set.control_speed = 10;
    kept.set.startup_power = 10;
    // The third difference: the form's set keeps its default for this field.
    kept.set.rpm_limit = true;
    ParamSet form;
    form.control_speed = 20;
    form.startup_power = 20;
    const std::string all = kept_set_differences(kept, form, 3);
    // Three lines are joined by two line breaks, with none at the end.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2) << all;
    const std::string cut = kept_set_differences(kept, form, 2);
    EXPECT_TRUE(cut.starts_with("control_speed: gesichert 10, im Formular 20\n")) << cut;
    EXPECT_TRUE(cut.ends_with("\n... und 2 weitere")) << cut;
}

TEST(KeptSets, ASetThatCannotBeKeptLeavesTheReadAsItWas) {
    TempDirectory directory;
    directory.write_file("plain-file", "");
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    // Nothing can be created below a plain file, not even by root, so keeping fails here whatever
    // rights the test runs with.
    rig.state.sets_directory = directory.path() + "/plain-file/sets";
    rig.read_ok();  // no box, status "OK"
    EXPECT_EQ(rig.desktop.beep_count(), 1);
    // The Write button is enabled, so the Read counts as done even though its set was not kept.
    EXPECT_TRUE(rig.form.is_enabled(ids::kWriteButton));
}

// Where the set cannot be kept, the Read stands but its status detail says why, and Schreiben
// asks first: Cancel writes nothing, OK writes all the same.
TEST(KeptSets, AWriteAsksWhenTheCurrentSetCannotBeKept) {
    for (MessageResult answer : {MessageResult::Cancel, MessageResult::Ok}) {
        const bool go_on = answer == MessageResult::Ok;
        SCOPED_TRACE(go_on ? "OK" : "Cancel");
        TempDirectory directory;
        directory.write_file("plain-file", "");
        ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
        rig.state.sets_directory = directory.path() + "/plain-file/sets";
        rig.read_ok();
        // The Read itself opens no box for this; the reason with the path appears only in the
        // status detail.
        EXPECT_NE(rig.form.status_detail().find(
                      "Parametersatz nicht gesichert: " + directory.path() + "/plain-file"),
                  std::string::npos)
            << rig.form.status_detail();
        // The answer has to be queued before the click, because the box is asked and answered
        // while the click is handled.
        rig.desktop.queue_answer(answer);
        rig.form.click(ids::kWriteButton);
        ASSERT_FALSE(rig.desktop.messages().empty());
        // Only the first message matters here, and the assertion before it makes sure that there
        // is one to take.
        const auto& asked = rig.desktop.messages().front();
        EXPECT_EQ(asked.caption, "Warning!");
        EXPECT_TRUE(
            asked.text.starts_with("Der aktuelle Parametersatz des Reglers konnte nicht "
                                   "gesichert werden:\n" +
                                   directory.path() + "/plain-file"))
            << asked.text;
        EXPECT_TRUE(asked.text.ends_with("\nTrotzdem fortfahren?")) << asked.text;
        // After Cancel the list of written cells must be empty, after OK it must not be. Comparing
        // with !go_on covers both answers in one line.
        EXPECT_EQ(rig.cells_written().empty(), !go_on);
        EXPECT_EQ(rig.state.outcome.failure, go_on ? Failure::None : Failure::NotSaved);
    }
}

// Every Write keeps the set the controller holds before it: the one read, and after a Write the
// one written.
TEST(KeptSets, EveryWriteKeepsTheControllersSetBeforeIt) {
    TempDirectory directory;
    ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.state.sets_directory = directory.path() + "/sets";
    rig.read_ok();
    ASSERT_EQ(list_kept_sets(rig.state.sets_directory).size(), 1u);
    rig.form.set_item_text(ids::kControlSpeedField, " 33");
    // The controller still holds the set just read, which is in the directory already, so this
    // Write adds no file.
    rig.form.click(ids::kWriteButton);
    EXPECT_EQ(list_kept_sets(rig.state.sets_directory).size(), 1u) << "kept by its Read already";
    rig.form.set_item_text(ids::kControlSpeedField, " 34");
    // The controller now holds the 33 of the first Write, which no Read has kept, so that set is
    // stored before 34 replaces it. The set with 34 is not among the files yet.
    rig.form.click(ids::kWriteButton);
    const auto kept = list_kept_sets(rig.state.sets_directory);
    ASSERT_EQ(kept.size(), 2u) << "the set of the first Write, kept before the second";
    // front() is evaluated only if the expectation fails, and then there is a message to show.
    EXPECT_TRUE(rig.desktop.messages().empty()) << rig.desktop.messages().front().text;
}

// The window's update keeps the controller's current set first as Schreiben does: where it cannot
// be kept, Cancel at the question leaves every page untouched.
TEST(KeptSets, TheUpdateAsksWhenTheCurrentSetCannotBeKept) {
    UpdateRig rig;
    rig.start.write_file("plain-file", "");
    rig.state.sets_directory = rig.start.path().string() + "/plain-file/sets";
    rig.form.click(ids::kReadButton);
    // The Read opened no box although its set could not be kept, so the single message counted
    // below belongs to the update.
    ASSERT_EQ(rig.desktop.messages().size(), 0u);
    rig.desktop.queue_answer(MessageResult::Cancel);
    rig.update_with(rig.put_plain(byte_range(0x40, 4)));
    ASSERT_EQ(rig.desktop.messages().size(), 1u) << rig.boxes();
    EXPECT_TRUE(rig.desktop.messages()[0].text.starts_with("Der aktuelle Parametersatz"));
    EXPECT_EQ(rig.state.outcome.failure, Failure::NotSaved);
    // No page command at all: the question comes before the update touches the chip.
    EXPECT_EQ(rig.page_commands(), "");
}

// The command line refuses to change a controller whose current set cannot be kept; read warns.
TEST(KeptSets, TheCommandLineRefusesToChangeAControllerItCannotKeep) {
    CliRig rig;
    rig.directory.write_file("sets", "a file where the directory belongs");
    const CliRun read = rig.run({"read"});
    // A Read changes nothing on the controller, so here the failure to keep is only a warning and
    // the status stays 0.
    EXPECT_EQ(read.status, 0);
    EXPECT_NE(read.err.find("warning: the set read is not among the kept sets: "),
              std::string::npos)
        << read.err;
    ParamSet changed = rig.read_set();
    // The set has to differ from the controller's. Otherwise a Write with nothing to send would
    // also log no writes, and the check below would prove nothing.
    changed.control_speed = 30;
    const CliRun write = rig.run({"write", rig.save("x.json", changed)});
    EXPECT_EQ(write.status, 73) << write.err;
    EXPECT_NE(write.err.find("write: the controller's current set cannot be kept"),
              std::string::npos)
        << write.err;
    EXPECT_EQ(rig.writes_logged(), 0);
    rig.directory.write_file("V1011-1012.upd", "0040:0011\n");
    // With --yes given, the 73 cannot be due to a missing confirmation, which has the code 65.
    const CliRun update = rig.run({"update", "--yes", rig.path("V1011-1012.upd")});
    EXPECT_EQ(update.status, 73) << update.err;
    EXPECT_EQ(rig.sim.controller().pages_programmed(), 0u);
}

TEST(KeptSets, ARefusedReadKeepsNothing) {
    TempDirectory directory;
    ParamsRig rig(sim::presets::not_set_up(), sim::Wiring::SpiAdapter);
    rig.state.sets_directory = directory.path() + "/sets";
    rig.form.click(ids::kReadButton);
    // The one box reports the refused Read; no set may be left behind by it.
    ASSERT_EQ(rig.message_texts().size(), 1u);
    EXPECT_TRUE(list_kept_sets(rig.state.sets_directory).empty());
}

TEST(KeptSets, TheCommandLineKeepsAndListsThem) {
    CliRig rig;
    ASSERT_EQ(rig.run({"read"}).status, 0);
    // The set is read and saved before diff starts, and diff reads the controller once more.
    ASSERT_EQ(rig.run({"diff", rig.save("x.json", rig.read_set())}).status, 0);
    rig.directory.write_file("sets/notes.json", "not a set");
    const CliRun listed = rig.run({"--json", "sets"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const auto shown = nlohmann::json::parse(listed.out);
    EXPECT_EQ(shown["directory"], rig.sets_directory());
    // Three Reads of the unchanged controller keep its set once; and the foreign file.
    ASSERT_EQ(shown["sets"].size(), 2u) << listed.out;
    int readable = 0;
    for (const auto& set : shown["sets"]) {
        // The parsed document is const, so this lookup cannot add a missing key: the entry of the
        // foreign file must have a version too, just not this one.
        readable += set["version"] == "V 10.11-1F" ? 1 : 0;
    }
    EXPECT_EQ(readable, 1);
}

// One file among the kept sets that is no set, however malformed (here nested far too deep),
// is passed over with a line saying why; the others are listed as ever.
TEST(KeptSets, AFileThatIsNoSetIsSkippedWithALine) {
    CliRig rig;
    ASSERT_EQ(rig.run({"read"}).status, 0);
    // The brackets are balanced, so depth is the only thing wrong. A parser that called itself for
    // each level without a limit would go 80,000 calls deep.
    const std::string deep = std::string(80'000, '[') + std::string(80'000, ']');
    rig.directory.write_file("sets/20200101-000000-V1.json", "{\"format\": " + deep + "}");
    const CliRun listed = rig.run({"sets"});
    // A file that cannot be read does not change the status of the listing.
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("20200101-000000-V1.json  (not a readable set)\n"), std::string::npos)
        << listed.out;
    // The line ends right after the name, so the good set carries no remark.
    EXPECT_NE(listed.out.find("-V10.11-1F.json\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.err.find("20200101-000000-V1.json: skipped: format: nested deeper than 16 "
                              "levels\n"),
              std::string::npos)
        << listed.err;
}

TEST(KeptSets, NamesTellTheVersionAndTheLocalTime) {
    const char* saved_tz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the text that getenv points to. Afterwards the
    // old pointer serves only to tell whether the variable was set.
    const std::string tz_before = saved_tz ? saved_tz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const std::time_t when = 1798621036;  // 2026-12-30 08:57:16 UTC
    // A kept set's name leaves out the space of the version, so "V10.11 1F" becomes "V10.111F",
    // and it carries the time down to the second.
    EXPECT_EQ(kept_set_name("V10.11 1F", when), "20261230-085716-V10.111F.json");
    EXPECT_EQ(suggested_set_name("V10.11-1F", when), "Varlo-V10.11-1F-20261230.json");
    // The suggested name replaces the slash and the colon by underscores, so the version cannot be
    // taken for a path, and it carries the date alone.
    EXPECT_EQ(suggested_set_name("V1/2:x", when), "Varlo-V1_2_x-20261230.json");
    // A variable that was not set before is removed, not set to an empty text. The checks above
    // are EXPECTs, so a failed one still gets here.
    saved_tz ? ::setenv("TZ", tz_before.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
}

// An absolute state home is used as it is. A missing or relative one falls back to .local/state
// below the home directory, and with neither variable the result is empty.
TEST(KeptSets, TheDirectoryFollowsTheStateHome) {
    struct Case {
        const char* state_home;
        const char* home;
        const char* directory;
    } cases[] = {
        {"/x/state", "/home/u", "/x/state/vlsetup/sets"},
        {nullptr, "/home/u", "/home/u/.local/state/vlsetup/sets"},
        {"relative/state", "/home/u", "/home/u/.local/state/vlsetup/sets"},
        {nullptr, nullptr, ""},
    };
    const char* saved_state = std::getenv("XDG_STATE_HOME");
    const char* saved_home = std::getenv("HOME");
    // Both values are copied before the loop, whose setenv calls may invalidate the pointers.
    const std::string state_before = saved_state ? saved_state : "";
    const std::string home_before = saved_home ? saved_home : "";
    for (const Case& c : cases) {
        c.state_home ? ::setenv("XDG_STATE_HOME", c.state_home, 1) : ::unsetenv("XDG_STATE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        // The cases run in one process and expect different results, so the directory must be
        // worked out anew at each call.
        EXPECT_EQ(default_sets_directory(), c.directory);
    }
    saved_state ? ::setenv("XDG_STATE_HOME", state_before.c_str(), 1)
                : ::unsetenv("XDG_STATE_HOME");
    saved_home ? ::setenv("HOME", home_before.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace vl::test
