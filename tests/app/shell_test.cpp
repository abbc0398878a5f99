// The main window without an adapter: start-up from the settings file, the Port menu marks,
// End and OK, the Help menu and the shared error box.

#include "app/shell.h"
#include "tests/app/port_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/help_menu.h"
#include "controller/settings_file.h"
#include "core/program_version.h"
#include "headless/scripted_desktop.h"
#include "resources/ids.h"
#include "tests/app/no_port.h"
#include "tests/controller/settings_fixture.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

using test::checked_ports;

// Notes how the main window's StatusField stood while each box was up.
class WatchingDesktop : public headless::ScriptedDesktop {
  public:
    // Looks at the field before passing the call on, so the note shows the window as it is when
    // the box comes up and not after the program has gone on.
    MessageResult message_box(DialogWindow* owner, const std::string& text,
                              const std::string& caption, MessageButtons buttons) override {
        // A box without an owner, like the About box, is noted as false, since there is no window
        // to ask.
        status_enabled_at_box.push_back(owner != nullptr && owner->is_enabled(ids::kStatusField));
        // ScriptedDesktop still records the box, so messages() and status_enabled_at_box have one
        // entry per box in the same order.
        return ScriptedDesktop::message_box(owner, text, caption, buttons);
    }
    std::vector<bool> status_enabled_at_box;
};

class ShellTest : public ::testing::Test {
  protected:
    // Runs the program; script acts in the main window after its start-up.
    int run(headless::ScriptedDesktop::DialogScript script) {
        // The script must be in the queue before start_program, which opens the main dialog and
        // returns only after the dialog has ended.
        desktop.queue_dialog_script(ids::kMainDialog, std::move(script));
        return start_program(state);
    }
    // Reads the disk at each call, so it shows what the program has written up to that moment.
    std::string file() const { return dir.read_file(kSettingsFileName); }

    test::TempStartDirectory dir;
    test::NoPort port;
    test::StillClock clock;
    WatchingDesktop desktop;
    // Comes last because it is built from the members above; it is also destroyed before them.
    ProgramState state{port, clock, desktop, dir.path().string()};
};

TEST_F(ShellTest, FirstStartCreatesCom2AndChoosesItWithoutOpening) {
    // The checks in the script count for nothing if it never runs, so this flag is tested
    // afterwards.
    bool ran = false;
    EXPECT_EQ(run([&](headless::HeadlessForm& form) {
                  ran = true;
                  // The menu ids run on from COM1, so kMenuCom1 + 1 is COM2.
                  EXPECT_EQ(checked_ports(form), std::vector<int>{ids::kMenuCom1 + 1});
                  EXPECT_FALSE(form.is_enabled(ids::kStatusField));
                  EXPECT_EQ(form.list_entry_count(ids::kTimingList), 6);
                  EXPECT_EQ(form.list_entry_count(ids::kBrakeList), 4);
                  EXPECT_EQ(state.main_window, &form);
                  EXPECT_EQ(state.current_window, &form);
                  form.press_enter();
              }),
              0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(file(), "COM2");
    EXPECT_TRUE(state.port.serial_chosen);
    EXPECT_EQ(state.port.label, "COM2");
    EXPECT_EQ(state.port.device_name, "COM2");
    // Start-up only notes the port. Had it tried to open it, NoPort would have refused and an
    // error box would be among the messages.
    EXPECT_FALSE(state.port.is_open);
    EXPECT_TRUE(desktop.messages().empty());
    // The window is gone once the program has ended.
    EXPECT_EQ(state.main_window, nullptr);
    // The form no longer exists at this point, so a pointer left behind would lead to a destroyed
    // window.
    EXPECT_EQ(state.current_window, nullptr);
}

TEST_F(ShellTest, PortTextSelectsOnlyAnExactComNameAndEndWritesItBack) {
    struct Case {
        std::string file;
        bool parallel;
        std::vector<int> checked;
        std::string file_after_end;
    };
    // COM5 is kMenuCom1 + 4. COM9 lies beyond the menu, which stops at COM8, so it gets no mark
    // and is no chosen port, yet its text goes back to the file unchanged.
    const Case cases[] = {
        {"COM5", false, {ids::kMenuCom1 + 4}, "COM5"},
        {"COM8", false, {ids::kMenuCom8}, "COM8"},
        {"COM9", false, {}, "COM9"},
        {"com3", false, {ids::kMenuCom1 + 1}, "COM2"},  // not "C": the serial rule makes it COM2
        {"Com3", false, {}, "Com3"},                    // starts with "C" but is no exact COM name
        {"0378", true, {}, "0378"},
        {"", true, {}, ""},
    };
    for (const Case& c : cases) {
        dir.write_file(kSettingsFileName, c.file);
        desktop.set_parallel_port_usable(c.parallel);
        // All rows share one state, so the port of the row before has to be cleared or it could
        // pass for a choice of this one.
        state.port = AdapterPort{};
        run([&](headless::HeadlessForm& form) {
            EXPECT_EQ(checked_ports(form), c.checked) << c.file;
            form.press_escape();
        });
        // A mark in the menu and a chosen serial port go together: the rows that expect no mark
        // also expect serial_chosen to be false and no device name.
        EXPECT_EQ(state.port.serial_chosen, !c.checked.empty()) << c.file;
        EXPECT_EQ(state.port.device_name.empty(), c.checked.empty()) << c.file;
        EXPECT_EQ(file(), c.file_after_end) << c.file;
    }
}

TEST_F(ShellTest, EndStoresTheChosenPortAndOkDoesNot) {
    struct Case {
        const char* name;
        // A pointer to the form's method, so one script can end the dialog in three different
        // ways.
        void (headless::HeadlessForm::*finish)();
        std::string file_after;
    };
    const Case cases[] = {
        {"OK command", &headless::HeadlessForm::accept, "COM2"},
        {"Enter: the default button Ende", &headless::HeadlessForm::press_enter, "COM6"},
        {"Escape", &headless::HeadlessForm::press_escape, "COM6"},
    };
    for (const Case& c : cases) {
        // Written anew for each row: the Enter row leaves COM6 in the file, and the Escape row
        // would then pass without storing anything.
        dir.write_file(kSettingsFileName, "COM2");
        run([&](headless::HeadlessForm& form) {
            form.choose_menu(ids::kMenuCom1 + 5);
            (form.*c.finish)();
            EXPECT_TRUE(form.ended()) << c.name;
        });
        // The choice of COM6 stays in the state however the dialog ends; only the file differs
        // between OK and the other two.
        EXPECT_EQ(state.port.label, "COM6") << c.name;
        EXPECT_EQ(file(), c.file_after) << c.name;
    }
}

TEST_F(ShellTest, PortOpenFailureShowsTheErrorBoxOwnedByTheMainWindow) {
    // Kept by the script because state.main_window is null again after the run. The form is gone
    // by then too, so only its address is compared.
    DialogWindow* main_window = nullptr;
    run([&](headless::HeadlessForm& form) {
        main_window = &form;
        form.choose_menu(ids::kMenuCom1 + 3);
        EXPECT_FALSE(form.is_enabled(ids::kStatusField));
        // One space and 80 more, so the field is blanked with 81 spaces.
        EXPECT_EQ(form.item_text(ids::kStatusField), " " + std::string(80, ' '));
        EXPECT_EQ(checked_ports(form), std::vector<int>{ids::kMenuCom1 + 3});
        form.press_enter();
    });
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_EQ(desktop.messages()[0].text, "COM-Init-Error!");
    EXPECT_EQ(desktop.messages()[0].caption, "Error");
    EXPECT_EQ(desktop.messages()[0].owner, main_window);
    // The field is enabled while the box is up, though the script finds it disabled as soon as the
    // menu command returns: it is switched off only after the box is closed.
    EXPECT_EQ(desktop.status_enabled_at_box, std::vector<bool>{true});
    // A port that fails to open remains the chosen one.
    EXPECT_EQ(state.port.label, "COM4");
    EXPECT_TRUE(state.port.serial_chosen);
}

TEST_F(ShellTest, AboutBoxCreditsTheProgramAndEndsWithTheVersion) {
    run([](headless::HeadlessForm& form) {
        form.choose_menu(ids::kMenuAbout);
        form.press_enter();
    });
    ASSERT_EQ(desktop.messages().size(), 1u);
    const headless::RecordedMessage& box = desktop.messages()[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, "Varlo Setup");
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    // Three credit lines, an empty line, then the version as "%4x".
    const std::string tail = "\n\nVersion:   20";
    // Without this check a text shorter than the tail would make the unsigned subtraction below
    // wrap round to a huge position.
    ASSERT_GT(box.text.size(), tail.size());
    // "%4x" pads to four places: 0x20 becomes two spaces and "20", which with the space after the
    // colon makes three.
    EXPECT_EQ(box.text.substr(box.text.size() - tail.size()), tail);
    // The + 1 keeps the first newline of the tail, which ends the third credit line, so three
    // lines count as three newlines.
    const std::string credits = box.text.substr(0, box.text.size() - tail.size() + 1);
    EXPECT_EQ(std::count(credits.begin(), credits.end(), '\n'), 3);
    // The first credit line names the version as the package and --version give it.
    EXPECT_TRUE(credits.starts_with("Varlo-Tork4 Setup " + std::string(kProgramVersion) + "\n"))
        << credits;
    EXPECT_NE(credits.find("2026"), std::string::npos);
    EXPECT_NE(credits.find(kServicePageUrl), std::string::npos);
}

TEST_F(ShellTest, ServicePageGoesToTheBrowserSilently) {
    run([](headless::HeadlessForm& form) {
        form.choose_menu(ids::kMenuServicePage);
        form.choose_menu(ids::kMenuHelpFile);  // greyed: nothing happens
        form.press_enter();
    });
    // Exactly one address: the greyed help item adds nothing to the list.
    EXPECT_EQ(desktop.opened_urls(), std::vector<std::string>{std::string(kServicePageUrl)});
    EXPECT_TRUE(desktop.messages().empty());
}

TEST_F(ShellTest, HelpFileOpensTheInstalledGuideAndStaysGreyedWithoutOne) {
    struct Case {
        const char* name;
        std::string help_file;
        bool offered;
    };
    dir.write_file("anleitung.html", "<html></html>");
    // Something does exist under this name, so the case shows that the help item needs a regular
    // file and not just an existing path.
    std::filesystem::create_directory(dir.path() / "folder.html");
    const Case cases[] = {
        {"installed", (dir.path() / "anleitung.html").string(), true},
        {"not installed", (dir.path() / "missing.html").string(), false},
        {"a directory in its place", (dir.path() / "folder.html").string(), false},
        {"no path known", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has its own desktop, because the opened addresses add up over a desktop's life.
        WatchingDesktop watching;
        ProgramState program{port, clock, watching, dir.path().string()};
        // Set before the start, as the script finds the item already greyed or offered when the
        // window comes up.
        program.help_file = c.help_file;
        watching.queue_dialog_script(ids::kMainDialog, [&](headless::HeadlessForm& form) {
            EXPECT_EQ(form.is_menu_greyed(ids::kMenuHelpFile), !c.offered);
            form.choose_menu(ids::kMenuHelpFile);
            form.press_enter();
        });
        start_program(program);
        EXPECT_EQ(watching.opened_urls(), c.offered
                                              ? std::vector<std::string>{"file://" + c.help_file}
                                              : std::vector<std::string>{});
        EXPECT_TRUE(watching.messages().empty());
    }
}

TEST_F(ShellTest, EndedSubDialogNoLongerReceivesStatusOutput) {
    // The handler is made before the form that points to it and so outlives it.
    MainWindowHandler handler(state);
    headless::HeadlessForm main_form(ids::kMainDialog, &handler);
    main_form.init();
    {
        // Status output still points at a dialog that recorded itself and is going away.
        headless::HeadlessForm sub_dialog(ids::kSpeedDialog);
        // Plays a sub-dialog that has made itself the target of status output and does not take
        // the entry back.
        state.current_window = &sub_dialog;
        // The command in the main window has to drop the entry while sub_dialog still exists;
        // after the block it would point to a destroyed form.
        main_form.choose_menu(ids::kMenuAbout);
    }
    EXPECT_EQ(state.current_window, nullptr);
    EXPECT_EQ(state.main_window, &main_form);
    // Commands that record the main window keep it.
    state.current_window = &main_form;
    main_form.choose_menu(ids::kMenuAbout);
    // Only a window other than the main one is dropped, so status output goes on reaching the main
    // window after the same command.
    EXPECT_EQ(state.current_window, &main_form);
}

}  // namespace
}  // namespace vl
