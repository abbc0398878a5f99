// The main window's own dialogs and menus in English: each flow runs once in German and once in
// English, and what the user is shown (boxes with their captions and details, every text of a
// dialog, the choosers' titles, the line under the StatusField) speaks German in the first run and
// no German in the second, with the same boxes, the same facts (files, versions, ports, devices)
// and the English texts the flow calls for.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/help_menu.h"
#include "app/kept_sets.h"
#include "app/main_window_commands.h"
#include "app/status_detail.h"
#include "core/program_version.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "params/param_set.h"
#include "resources/ids.h"
#include "resources/templates.h"
#include "resources/texts.h"
#include "tests/app/no_port.h"
#include "tests/params/params_rig.h"
#include "tests/posix/pty_port.h"
#include "tests/support/ftdi_adapter.h"
#include "tests/support/language_flows.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

using test::note_boxes;
using test::Shown;
using Flow = test::LanguageFlow;

// Every text a dialog shows as it stands: its caption, each control's text and list entries.
void note_dialog(const headless::HeadlessForm& dialog, Shown& shown) {
    shown.other.emplace_back(dialog.caption());
    for (const ControlTemplate& control : dialog.dialog_template()->controls) {
        if (control.id <= 0) {
            shown.other.emplace_back(shown_text(control));
            continue;
        }
        shown.other.push_back(dialog.item_text(control.id));
        if (control.kind == ControlKind::List) {
            for (const std::string& entry : dialog.list_entries(control.id)) {
                shown.other.push_back(entry);
            }
        }
    }
}

void note_choices(const std::vector<FileChoice>& choices, Shown& shown) {
    for (const FileChoice& choice : choices) {
        shown.other.push_back(choice.title + " (" + choice.filter_label + ")");
    }
}

// The main window without an adapter, for the commands that never reach one.
struct ShellRig {
    test::NoPort port;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state{port, clock, desktop};
    headless::HeadlessForm main_window{ids::kMainDialog};

    void run(int command) {
        state.main_window = state.current_window = &main_window;
        EXPECT_TRUE(run_main_window_command(state, main_window, command)) << command;
    }
};

Shown help_menu() {
    ShellRig rig;
    rig.run(ids::kMenuAbout);
    rig.run(ids::kMenuServicePage);
    Shown shown;
    note_boxes(rig.desktop, shown);
    shown.other = rig.desktop.opened_urls();
    return shown;
}

// Two sets kept by two Reads, one file that is no set; the dialog walked through all three, and
// the unreadable one refused on loading.
Shown kept_sets_dialog() {
    test::TempDirectory directory;
    test::ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.state.sets_directory = directory.path() + "/sets";
    rig.read_ok();
    rig.controller().set_cell(14, 33);  // control speed
    rig.read_ok();
    directory.write_file("sets/19991231-235959-V1.json", "{\"format\": 1}");
    Shown shown;
    rig.desktop.queue_dialog_script(ids::kKeptSetsDialog, [&](headless::HeadlessForm& dialog) {
        note_dialog(dialog, shown);
        for (int entry : {1, 2}) {
            dialog.select_entry(ids::kKeptSetList, entry);
            dialog.click(ids::kKeptCompareButton);
            shown.other.push_back(dialog.item_text(ids::kKeptSetDifferences));
        }
        dialog.click(ids::kKeptLoadButton);
        dialog.click(ids::kCancel);
    });
    rig.form.choose_menu(ids::kMenuKeptSets);
    note_boxes(rig.desktop, shown);
    return shown;
}

Shown no_kept_sets() {
    test::TempDirectory directory;
    test::ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.state.sets_directory = directory.path() + "/sets";
    Shown shown;
    rig.desktop.queue_dialog_script(ids::kKeptSetsDialog, [&](headless::HeadlessForm& dialog) {
        note_dialog(dialog, shown);
        dialog.click(ids::kCancel);
    });
    rig.form.choose_menu(ids::kMenuKeptSets);
    return shown;
}

// A Read whose set cannot be kept (a plain file where the directory belongs), then Schreiben,
// which asks first.
Shown set_not_kept() {
    test::TempDirectory directory;
    directory.write_file("plain-file", "");
    test::ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.state.sets_directory = directory.path() + "/plain-file/sets";
    rig.read_ok();
    Shown shown;
    shown.other.push_back(rig.form.status_detail());
    rig.desktop.queue_answer(MessageResult::Cancel);
    rig.form.click(ids::kWriteButton);
    note_boxes(rig.desktop, shown);
    return shown;
}

// Save before a Read, save where no directory is, save, load a file that is no set and one
// that is no file, and load the saved one.
Shown save_and_load_sets() {
    test::TempDirectory directory;
    test::ParamsRig rig(sim::presets::full_featured(), sim::Wiring::SpiAdapter);
    rig.form.choose_menu(ids::kMenuSaveParamSet);
    rig.form.click(ids::kReadButton);
    EXPECT_EQ(rig.form.item_text(ids::kStatusField), "OK");
    const std::string saved = directory.path() + "/mine.json";
    directory.write_file("damaged.json", "{\"format\": 1");
    std::filesystem::create_directory(directory.path() + "/folder.json");
    rig.desktop.queue_file_choice(directory.path() + "/missing/mine.json");
    rig.form.choose_menu(ids::kMenuSaveParamSet);
    rig.desktop.queue_file_choice(saved);
    rig.form.choose_menu(ids::kMenuSaveParamSet);
    for (const char* name : {"damaged.json", "folder.json", "mine.json"}) {
        rig.desktop.queue_file_choice(directory.path() + "/" + name);
        rig.form.choose_menu(ids::kMenuLoadParamSet);
    }
    Shown shown;
    note_boxes(rig.desktop, shown);
    note_choices(rig.desktop.save_choices(), shown);
    note_choices(rig.desktop.file_choices(), shown);
    shown.other.push_back(rig.form.status_detail());
    return shown;
}

// An inventory with the facts the test gives: COMn opens /dev/ttySn-1, of which only one
// device is there, and the ports file cannot be written.
class FixedInventory : public PortInventory {
  public:
    std::vector<SerialAdapter> serial_adapters() const override { return adapters; }
    std::string device_path_for(const std::string& port_name) const override {
        return "/dev/ttyS" + std::to_string(port_name.back() - '1');
    }
    DeviceFacts device_facts(const std::string&) const override { return {}; }
    bool device_exists(const std::string& path) const override { return path == "/dev/ttyS0"; }
    int assign_port(const std::string&, const std::string&, std::string& reason) override {
        reason = "vlsetup.ports: read-only file system";
        return 1;
    }

    std::vector<SerialAdapter> adapters;
};

const SerialAdapter& kAdapter = test::kFtdiAdapter;

// The dialog as it opens, then a typed adapter (none chosen) and the chosen one assigned, which
// the ports file refuses.
Shown port_assignment(std::vector<SerialAdapter> adapters) {
    FixedInventory inventory;
    inventory.adapters = std::move(adapters);
    ShellRig rig;
    rig.state.port_inventory = &inventory;
    Shown shown;
    rig.desktop.queue_dialog_script(ids::kPortAssignDialog, [&](headless::HeadlessForm& dialog) {
        note_dialog(dialog, shown);
        if (!inventory.adapters.empty()) {
            dialog.type_text(ids::kAdapterList, "/dev/ttyUSB0");
            dialog.click(ids::kAssignButton);
            dialog.select_entry(ids::kAdapterList, 0);
            dialog.click(ids::kAssignButton);
        }
        dialog.click(ids::kCancel);
    });
    rig.run(ids::kMenuAssignPorts);
    note_boxes(rig.desktop, shown);
    return shown;
}

// The line under the StatusField for each thing it tells.
Shown status_details() {
    ShellRig rig;
    ProgramState& state = rig.state;
    Shown shown;
    shown.other.push_back(status_detail_text(state));
    state.port.label = "COM2";
    state.port.serial_chosen = true;
    state.simulated = true;
    state.loaded_set_name = "segler.json";
    shown.other.push_back(status_detail_text(state));
    state.loaded_set_name.clear();
    state.last_read_set = "{}";  // read once, but the values no longer count
    state.keep_error = "/home/karl/sets: no space left on device";
    shown.other.push_back(status_detail_text(state));
    return shown;
}

TEST(AppInEnglish, EveryDialogAndMenuShowsNoGermanAndKeepsItsFacts) {
    const Flow flows[] = {
        {"help menu",
         help_menu,
         {"Varlo Setup: Varlo-Tork4 Setup " + std::string(kProgramVersion) + "\n",
          "\n\nVersion:   20 | ", std::string(kServicePageUrl)},
         {"Setup program for the Varlo-Tork4 speed controller, 2026\nHelp and updates: "}},
        {"kept sets dialog",
         kept_sets_dialog,
         {"  V 10.11-1F  –  ", "31.12.1999 23:59:59", "control_speed", "Error!: "},
         {"Kept Parameter Sets", "same as the form", "1 difference", "not readable",
          "control_speed: kept 20, in the form 33", "Parameter set not loaded: "}},
        {"no kept sets", no_kept_sets, {}, {"No kept parameter sets yet"}},
        {"set not kept",
         set_not_kept,
         {"/plain-file", "Warning!: "},
         {"Parameter set not kept: ", "parameter set could not be kept:", "\nGo on anyway? | "}},
        {"save and load sets",
         save_and_load_sets,
         {"/missing/mine.json", "mine.json", "Error!: "},
         {"Read the values first!", "Parameter set not saved: ", "not a parameter set file",
          "Save Parameter Set (Parameter sets)", "Load Parameter Set (Parameter sets)",
          "Parameter set mine.json loaded, not written yet"}},
        {"port assignment",
         [] { return port_assignment({kAdapter}); },
         {"/dev/ttyS0\n", "/dev/ttyS2  (", "COM8", "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
          "read-only file system"},
         {"Assign Ports", "not present", "Choose the adapter and the COM port first!",
          "Cannot write vlsetup.ports."}},
        {"port assignment without adapters",
         [] { return port_assignment({}); },
         {},
         {"no adapter found"}},
        {"status detail",
         status_details,
         {"Port: COM2", "segler.json", "/home/karl/sets: no space left on device"},
         {"No port chosen", "Port: COM2 (simulated)", "Parameter set segler.json loaded",
          "Values no longer current", "Parameter set not kept: /home/karl"}},
    };
    for (const Flow& flow : flows) {
        test::expect_german_then_english(flow);
    }
    EXPECT_EQ(current_language(), Language::German);
}

}  // namespace
}  // namespace vl
