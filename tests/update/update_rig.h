#pragma once
// The firmware update through the main window's menu, against the simulated controller: a
// start directory with its settings file, a directory of update files, a scripted desktop whose
// file chooser returns the file a test names, and the main form noting its StatusField.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controller/settings_file.h"
#include "core/program_state.h"
#include "headless/scripted_desktop.h"
#include "resources/ids.h"
#include "sim/flash_image.h"
#include "sim/simulator.h"
#include "tests/controller/settings_fixture.h"
#include "tests/params/params_rig.h"
#include "tests/support/boxes.h"
#include "tests/support/chosen_port.h"
#include "tests/update/update_dir.h"
#include "vlupd/update_writer.h"

namespace vl::test {

// The bytes of a file as the writer takes them, and the same by address for the flash.
inline std::vector<pack::LoadByte> load_bytes(const sim::FlashBytes& bytes) {
    std::vector<pack::LoadByte> loads;
    for (const auto& [address, value] : bytes) {
        loads.push_back({static_cast<uint16_t>(address), value});
    }
    return loads;
}

// One byte at each address, the value made from the address.
inline sim::FlashBytes bytes_at(const std::vector<uint32_t>& addresses) {
    sim::FlashBytes bytes;
    for (uint32_t address : addresses) {
        bytes[address] = static_cast<uint8_t>(address * 5 + 3);
    }
    return bytes;
}

inline sim::FlashBytes byte_range(uint32_t first, uint32_t count) {
    std::vector<uint32_t> addresses;
    for (uint32_t i = 0; i < count; ++i) {
        addresses.push_back(first + i);
    }
    return bytes_at(addresses);
}

// Record lines in the plain form's text, one line each.
inline std::string plain_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The name the default controller (version 0x1011) accepts.
inline const std::string kFittingName = "V1011-1012.upd";

// A desktop whose event dispatch runs what a test gives it, as a user's clicks would arrive
// while the update lets the window handle its events; and that runs on_question as the
// update's question is asked, to look at the window meanwhile.
class DispatchingDesktop : public headless::ScriptedDesktop {
  public:
    std::function<void()> on_dispatch;
    std::function<void()> on_question;
    void dispatch_pending_events() override {
        ScriptedDesktop::dispatch_pending_events();
        if (on_dispatch) {
            on_dispatch();
        }
    }
    MessageResult detailed_question_box(DialogWindow* owner, const std::string& text,
                                        const std::string& caption,
                                        const std::string& detail) override {
        if (on_question) {
            on_question();
        }
        return ScriptedDesktop::detailed_question_box(owner, text, caption, detail);
    }
};

class UpdateRig {
  public:
    explicit UpdateRig(sim::ControllerConfig controller = {},
                       sim::Wiring wiring = sim::Wiring::SpiAdapter, sim::SimOptions options = {})
        : sim(with(std::move(controller), wiring, std::move(options))) {
        start.write_file("vlsetup.cfg", settings_bytes("COM1", " 2", "1.00"));
        state.start_directory = start.path().string();
        test::choose_port(state);
        state.main_window = &form;
        form.init();
    }

    // Chooses the file at path in the chooser of menu item 1147; answer is the reply to the
    // confirmation box.
    void update_with(const std::string& path, MessageResult answer = MessageResult::Ok) {
        desktop.queue_file_choice(path);
        desktop.queue_answer(answer);
        form.choose_menu(ids::kMenuUpdate);
    }
    std::string put(const std::string& name, const std::string& bytes) {
        return files.put(name, bytes);
    }
    std::string put_plain(const sim::FlashBytes& bytes, const std::string& name = kFittingName) {
        return put(name, pack::plain_update_text(load_bytes(bytes)));
    }
    std::string put_scrambled(const sim::FlashBytes& bytes,
                              const std::string& name = kFittingName) {
        return put(name, pack::scrambled_update_bytes(load_bytes(bytes)));
    }

    // Every box as "caption: text", one a line.
    std::string boxes() const { return box_lines(desktop); }
    // The page commands the controller decoded, loads in a row counted: "W01 Y2 X01 W02 Y1 X02".
    std::string page_commands() {
        std::string text;
        int loads = 0;
        auto flush_loads = [&] {
            if (loads > 0) {
                text += " Y" + std::to_string(loads);
                loads = 0;
            }
        };
        for (const auto& record : sim.controller().command_log()) {
            char item[16];
            if (record.kind == sim::CommandKind::Load) {
                ++loads;
                continue;
            }
            if (record.kind == sim::CommandKind::Select) {
                std::snprintf(item, sizeof item, " W%02X", record.operands.at(0));
            } else if (record.kind == sim::CommandKind::Program) {
                std::snprintf(item, sizeof item, " X%02X", record.operands.at(0));
            } else {
                continue;
            }
            flush_loads();
            text += item;
        }
        flush_loads();
        return text.empty() ? text : text.substr(1);
    }
    // The update path recorded in the settings file (up to its NUL).
    std::string recorded_path() const {
        const std::string bytes = start.read_file("vlsetup.cfg");
        if (bytes.size() <= kUpdatePathOffset) {
            return {};
        }
        return std::string(bytes.c_str() + kUpdatePathOffset);
    }
    std::vector<std::string> texts_painted() const {
        std::vector<std::string> texts;
        for (const StatusShown& shown : form.statuses_painted()) {
            texts.push_back(shown.text);
        }
        return texts;
    }

    TempStartDirectory start;
    UpdateDirectory files;
    sim::Simulator sim;
    DispatchingDesktop desktop;
    ProgramState state{sim.serial(), sim.clock(), desktop};
    MainWindowHandler handler{state, PortAtStart::GivenByFrontEnd};
    StatusRecordingForm form{ids::kMainDialog, &handler};

  private:
    static sim::SimOptions with(sim::ControllerConfig controller, sim::Wiring wiring,
                                sim::SimOptions options) {
        options.controller = std::move(controller);
        options.wiring = wiring;
        return options;
    }
};

}  // namespace vl::test
