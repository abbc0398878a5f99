// The controller's flows in English: each runs once in German and once in English, and what the
// user is shown (boxes with their captions and details, the StatusField as painted, the messages
// a caller shows) speaks German in the first run and no German in the second, with the same
// boxes and every fact (port, device, user, file) in both.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "controller/settings_file.h"
#include "controller/unfinished_update.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "link/link_commands.h"
#include "resources/ids.h"
#include "resources/texts.h"
#include "sim/controller_presets.h"
#include "sim/simulator.h"
#include "tests/app/no_port.h"
#include "tests/controller/settings_fixture.h"
#include "tests/support/chosen_port.h"
#include "tests/support/ftdi_adapter.h"
#include "tests/support/language_flows.h"
#include "tests/support/sim_options.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

using test::Shown;
using Flow = test::LanguageFlow;

// The main form, noting each text its StatusField shows when it is painted.
class StatusNotingForm : public headless::HeadlessForm {
  public:
    StatusNotingForm() : HeadlessForm(ids::kMainDialog) {}
    // The base class paints first, and the field is read afterwards. An empty or all-blank text
    // finds no character other than a space and is skipped, so clearing the field leaves no entry.
    // A text painted twice is noted twice.
    void repaint() override {
        HeadlessForm::repaint();
        const std::string text = item_text(ids::kStatusField);
        if (text.find_first_not_of(' ') != std::string::npos) {
            painted.push_back(text);
        }
    }
    // Kept in the order of painting. The rigs copy it into the other part of what they return,
    // beside the boxes.
    std::vector<std::string> painted;
};

// Starts from an empty Shown on each call, so a flow reports just the boxes of its own desktop.
// Callers add texts shown outside boxes to other themselves.
Shown boxes_of(const headless::ScriptedDesktop& desktop) {
    Shown shown;
    test::note_boxes(desktop, shown);
    return shown;
}

// A command of the main window over the simulated adapter and controller.
struct CommandRig {
    // The port is chosen here, before a flow can start a command on the state.
    explicit CommandRig(sim::SimOptions options) : sim(std::move(options)) {
        test::choose_port(state);
    }
    // Taken after the command has run: it copies the boxes and painted texts gathered so far, and
    // later ones are missing from it.
    Shown shown() const {
        Shown result = boxes_of(desktop);
        result.other = form.painted;
        return result;
    }

    // The order of these members matters: state is built from sim and desktop, so both must be
    // declared before it. Members are constructed in the order of declaration, whatever an
    // initializer list says.
    sim::Simulator sim;
    headless::ScriptedDesktop desktop;
    ProgramState state{sim.serial(), sim.clock(), desktop};
    StatusNotingForm form;
};

// For commands that must be refused at the start. A command that begins after all fails the test
// here, not just later through missing boxes.
Shown command_on(sim::SimOptions options, CommandNeeds needs) {
    CommandRig rig(std::move(options));
    EXPECT_FALSE(begin_controller_command(rig.state, rig.form, needs));
    return rig.shown();
}

sim::SimOptions controller(sim::ControllerConfig config) {
    return test::with_controller(std::move(config));
}

// The controller is configured in full, so the absent adapter is the one thing that can stop the
// command.
sim::SimOptions without_adapter() {
    sim::SimOptions options = controller(sim::presets::full_featured());
    options.adapter_present = false;
    return options;
}

// The command must begin properly first. Then the flag for a missing reply is set by hand, and
// replies_arrived has to return false because of it; no real timeout is played through.
Shown reply_lost() {
    CommandRig rig(controller(sim::presets::full_featured()));
    EXPECT_TRUE(begin_controller_command(rig.state, rig.form, {}));
    rig.state.reply_missing = true;
    EXPECT_FALSE(replies_arrived(rig.state));
    return rig.shown();
}

// The simulated fault and the write name the same cell, 12. Change one without the other and the
// write no longer meets the stuck cell. The result 1 is the failure this flow needs, and it comes
// after a begin that succeeded.
Shown write_not_taken() {
    sim::ControllerConfig config = sim::presets::full_featured();
    config.faults.stuck_cell = 12;
    CommandRig rig(controller(std::move(config)));
    EXPECT_TRUE(begin_controller_command(rig.state, rig.form, {}));
    EXPECT_EQ(write_param_byte_checked(rig.state, 12, 7), 1);
    return rig.shown();
}

// A port whose open fails for the reason the test gives, and an inventory with the facts.
class RefusingPort : public test::NoPort {
  public:
    // Hands back whatever the flow stored in error, so one class serves each errno and each
    // failing call.
    SerialError last_error() const override { return error; }
    SerialError error;
};

// Every port name leads to the same device path, and what is known of that device comes from facts
// alone. Set facts and adapters before the command runs. Assigning a port returns 1 and touches
// neither the names nor the error text.
class FactsInventory : public PortInventory {
  public:
    std::vector<SerialAdapter> serial_adapters() const override { return adapters; }
    std::string device_path_for(const std::string&) const override { return "/dev/ttyUSB0"; }
    DeviceFacts device_facts(const std::string&) const override { return facts; }
    bool device_exists(const std::string&) const override { return facts.exists; }
    int assign_port(const std::string&, const std::string&, std::string&) override { return 1; }

    DeviceFacts facts;
    std::vector<SerialAdapter> adapters;
};

const SerialAdapter& kAdapter = test::kFtdiAdapter;

// By default the device exists, its group may use it, and the user karl is not listed in that
// group. Each flag changes one of these: dialout(true) lists the user, dialout(false, false) takes
// the group's access away.
DeviceFacts dialout(bool listed_in_group = false, bool group_may_use = true) {
    DeviceFacts facts;
    facts.exists = true;
    facts.group = "dialout";
    facts.group_may_use = group_may_use;
    facts.user_name = "karl";
    facts.listed_in_group = listed_in_group;
    return facts;
}

// An empty list stands for a device whose holder could not be found, which the flow with the
// unknown program uses.
DeviceFacts held(std::vector<DeviceHolder> holders) {
    DeviceFacts facts = dialout();
    facts.holders = std::move(holders);
    return facts;
}

// Plays a failed open from its parts. With EACCES and the default call the error is "open",
// EACCES, "the system's reason", and the flow looks for "open: the system's reason" in what is
// shown. The faulty ports file passes error number 0 and "vlsetup.ports" as the call, so there the
// call tells the case apart.
Shown port_refused(int error_number, DeviceFacts facts, std::vector<SerialAdapter> adapters,
                   const char* call = "open") {
    RefusingPort port;
    port.error = {call, error_number, "the system's reason"};
    FactsInventory inventory;
    inventory.facts = std::move(facts);
    inventory.adapters = std::move(adapters);
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state(port, clock, desktop);
    // The state holds just a pointer here. The inventory is declared before the state and so
    // outlives it.
    state.port_inventory = &inventory;
    test::choose_port(state);
    StatusNotingForm form;
    EXPECT_FALSE(begin_controller_command(state, form, {}));
    Shown shown = boxes_of(desktop);
    shown.other = form.painted;
    return shown;
}

// The update is noted first, since telling it takes nothing but the state. The sets directory lies
// inside the temporary one, which keeps the user's own sets out of the test.
Shown unfinished_update_told() {
    test::TempStartDirectory dir;
    test::NoPort port;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state(port, clock, desktop);
    state.sets_directory = (dir.path() / "sets").string();
    test::choose_port(state, "COM3");
    EXPECT_TRUE(note_unfinished_update(state, {"COM3", "V 10.11", "/home/karl/fw_1012.upd"}));
    tell_unfinished_update(state);
    return boxes_of(desktop);
}

// The settings file's refusals: a pole count too wide for its field (a box), an update path
// too long for its place (a message the update shows).
Shown settings_refused() {
    test::TempStartDirectory dir;
    dir.write_file(kSettingsFileName, test::settings_bytes("COM2", "12", "3.00"));
    test::NoPort port;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state(port, clock, desktop);
    state.start_directory = dir.path().string();
    // The file was written with the pole count "12", two digits; 100 needs three, so storing
    // returns 1.
    state.motor = MotorValues{100, 1.5f};
    EXPECT_EQ(store_motor_values(state), 1);
    // The name alone has 224 characters, 220 letters and the ending, before the directory is
    // added. The file is really created, so its absence cannot be the reason for the refusal.
    std::string path = (dir.path() / (std::string(220, 'a') + ".upd")).string();
    dir.write_file(std::string(220, 'a') + ".upd", "data");
    std::string name;
    EXPECT_EQ(record_update_path(state, path, name), 1);
    Shown shown = boxes_of(desktop);
    // Read after record_update_path, which returns 1 with its message left in the state, not in a
    // box.
    shown.other.push_back(state.last_error_text);
    return shown;
}

Shown identity_refusals() {
    Shown shown;
    for (IdentityCheck check :
         {IdentityCheck::NotSetUp, IdentityCheck::Incompatible, IdentityCheck::Outdated}) {
        shown.other.emplace_back(identity_refusal_text(check));
    }
    return shown;
}

// A flow is a name, a function that plays it from scratch and the facts to be found in both
// languages. Captions such as "COM-Init-Error!" are listed as facts because they do not change
// with the language. An empty list still has the boxes and the language compared. The second
// holder, 977, has no name, so its number is all that can be expected.
TEST(ControllerInEnglish, EveryFlowShowsItsBoxesWithoutGermanAndWithTheSameFacts) {
    const Flow flows[] = {
        {"values not read",
         [] {
             return command_on(controller(sim::presets::full_featured()), {true, true});
         },
         {}},
        {"adapter missing",
         [] {
             return command_on(without_adapter(), {true, false, true});
         },
         {"No Adaptor found at COM1", "vlsetup --simulate"}},
        {"no answer",
         [] { return command_on(controller(sim::presets::other_device(0x00)), {true}); },
         {}},
        {"wrong device",
         [] { return command_on(controller(sim::presets::other_device(0xFA)), {true}); },
         {}},
        {"reply lost", reply_lost, {}},
        {"write not taken", write_not_taken, {}},
        {"no rights, join the group",
         [] { return port_refused(EACCES, dialout(), {}); },
         {"COM-Init-Error!", "/dev/ttyUSB0", "karl", "sudo usermod -aG dialout karl",
          "open: the system's reason"}},
        {"no rights, listed in the group",
         [] { return port_refused(EACCES, dialout(true), {kAdapter}); },
         {"karl", "60-vlsetup.rules"}},
        {"no rights, the group cannot use it",
         [] { return port_refused(EPERM, dialout(false, false), {}); },
         {"/dev/ttyUSB0"}},
        {"held by two programs",
         [] {
             return port_refused(EBUSY, held({{812, "minicom"}, {977, ""}}), {});
         },
         {"minicom", "812", "977"}},
        {"held by an unknown program", [] { return port_refused(EBUSY, held({}), {}); }, {}},
        {"no such device, adapters present",
         [] { return port_refused(ENOENT, DeviceFacts{}, {kAdapter}); },
         {kAdapter.by_id_path, "FTDI FT232R USB UART, A1B2C3"}},
        {"no such device, no adapter", [] { return port_refused(ENOENT, DeviceFacts{}, {}); }, {}},
        {"no hardware behind the port", [] { return port_refused(EIO, dialout(), {}); }, {}},
        {"ports file faulty",
         [] { return port_refused(0, DeviceFacts{}, {}, "vlsetup.ports"); },
         {"vlsetup.ports"}},
        {"unfinished update",
         unfinished_update_told,
         {"COM3", "V 10.11", "/home/karl/fw_1012.upd", "Warning!"}},
        {"settings refused", settings_refused, {"Error!", "'vlsetup.cfg'"}},
        {"identity refused", identity_refusals, {}},
    };
    for (const Flow& flow : flows) {
        test::expect_german_then_english(flow);
    }
    // The flows switch the language of the whole process; it must be German again for tests that
    // run afterwards.
    EXPECT_EQ(current_language(), Language::German);
}

}  // namespace
}  // namespace vl
