// Choosing the adapter's port from the Port menu against the simulated adapter: the check marks,
// closing the old port, the adapter check and its error box, and what End and OK do with the
// port that is open.

#include "app/port_choice.h"
#include "tests/app/port_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell.h"
#include "controller/settings_file.h"
#include "headless/scripted_desktop.h"
#include "resources/ids.h"
#include "sim/simulator.h"
#include "tests/controller/settings_fixture.h"

namespace vl {
namespace {

using test::checked_ports;

constexpr int kCom2 = ids::kMenuCom1 + 1;
constexpr int kCom3 = ids::kMenuCom1 + 2;

class PortChoiceTest : public ::testing::Test {
  protected:
    PortChoiceTest() { dir.write_file(kSettingsFileName, "COM2"); }

    int run(headless::ScriptedDesktop::DialogScript script) {
        desktop.queue_dialog_script(ids::kMainDialog, std::move(script));
        return start_program(state);
    }
    // Opens and closes of the port since the trace was last cleared.
    std::string port_events() const {
        return sim.trace_text({.sources = {sim::LineSource::Open, sim::LineSource::Close}});
    }

    test::TempStartDirectory dir;
    sim::Simulator sim;
    headless::ScriptedDesktop desktop;
    ProgramState state{sim.serial(), sim.clock(), desktop, dir.path().string()};
};

TEST_F(PortChoiceTest, ChoosingCom3WithoutAdapterClosesCom2AndKeepsTheChoice) {
    DialogWindow* main_window = nullptr;
    run([&](headless::HeadlessForm& form) {
        main_window = &form;
        EXPECT_EQ(port_events(), "") << "start-up opens no port";
        form.choose_menu(kCom2);
        EXPECT_EQ(port_events(), "open");
        EXPECT_TRUE(state.port.is_open);
        EXPECT_TRUE(state.port.adapter_detected);
        EXPECT_TRUE(desktop.messages().empty());

        sim.options().adapter_present = false;
        sim.clear_trace();
        form.choose_menu(kCom3);
        EXPECT_EQ(port_events(), "close open");
        EXPECT_EQ(checked_ports(form), std::vector<int>{kCom3});
        EXPECT_FALSE(form.is_enabled(ids::kStatusField));
        form.press_escape();
    });
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_EQ(desktop.messages()[0].text, "No Adaptor found at COM3\n");
    EXPECT_EQ(desktop.messages()[0].caption, "Error");
    EXPECT_EQ(desktop.messages()[0].owner, main_window);
    // The detail under it leads somewhere: what to check, and the program without hardware.
    EXPECT_EQ(desktop.messages()[0].detail,
              "Am Port COM3 antwortet kein Adapter.\n"
              "Bitte prüfen:\n"
              "- Der Adapter steckt und ist diesem COM-Port zugeordnet\n"
              "  (Port > Anschlüsse zuordnen...).\n"
              "- Der Adapter ist mit dem Regler verbunden, und der Regler hat Strom.\n\n"
              "Ohne Hardware ausprobieren: vlsetup --simulate startet das Programm\n"
              "mit einem simulierten Adapter und Regler.");
    EXPECT_TRUE(state.port.serial_chosen);
    EXPECT_EQ(state.port.label, "COM3");
    EXPECT_EQ(state.port.device_name, "COM3");
    // End stored the choice that failed its check, and closed the port.
    EXPECT_EQ(dir.read_file(kSettingsFileName), "COM3");
    EXPECT_FALSE(state.port.is_open);
    EXPECT_FALSE(sim.serial().is_open());
}

TEST_F(PortChoiceTest, OkEndsWithoutSavingOrClosing) {
    run([&](headless::HeadlessForm& form) {
        form.choose_menu(kCom3);
        form.accept();
    });
    EXPECT_TRUE(desktop.messages().empty());
    EXPECT_EQ(port_events(), "open");
    EXPECT_TRUE(state.port.is_open);
    EXPECT_EQ(dir.read_file(kSettingsFileName), "COM2");
}

TEST_F(PortChoiceTest, ChoosingTheOpenPortAgainChecksTheAdapterAnew) {
    run([&](headless::HeadlessForm& form) {
        form.choose_menu(kCom2);
        sim.options().adapter_present = false;
        form.choose_menu(kCom2);
        EXPECT_EQ(checked_ports(form), std::vector<int>{kCom2});
        form.press_escape();
    });
    EXPECT_EQ(port_events(), "open close open close");
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_EQ(desktop.messages()[0].text, "No Adaptor found at COM2\n");
}

}  // namespace
}  // namespace vl
