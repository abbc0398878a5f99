#include "app/port_assignment.h"

#include <string>

#include "app/port_choice.h"
#include "controller/command_frame.h"
#include "core/message_box.h"
#include "line/port_help.h"
#include "line/serial_port.h"
#include "resources/ids.h"

namespace vl {
namespace {

int device_row(int n) {
    return ids::kPortDeviceCom1 + n - 1;
}

// An adapter's list entry: its by-id name without the folder, then what it says of itself.
std::string adapter_entry(const SerialAdapter& adapter) {
    const std::size_t slash = adapter.by_id_path.rfind('/');
    std::string entry = adapter.by_id_path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string description = adapter_description(adapter);
    if (!description.empty()) {
        entry += " (" + description + ")";
    }
    return entry;
}

}  // namespace

void PortAssignmentHandler::on_init(DialogWindow& window) {
    adapters_ = inventory_.serial_adapters();
    for (int n = 1; n <= kSerialPortCount; ++n) {
        show_device_row(window, n);
        window.add_list_entry(ids::kPortNameList, serial_port_text(n));
    }
    const int chosen = serial_port_number(state_.port.label);
    window.set_list_selection(ids::kPortNameList, chosen != 0 ? chosen - 1 : 0);

    for (const SerialAdapter& adapter : adapters_) {
        window.add_list_entry(ids::kAdapterList, adapter_entry(adapter));
    }
    if (adapters_.empty()) {
        window.set_item_text(ids::kAdapterList, kNoAdapterFound);
        window.set_enabled(ids::kAdapterList, false);
        window.set_enabled(ids::kAssignButton, false);
        return;
    }
    window.set_list_selection(ids::kAdapterList, 0);
}

void PortAssignmentHandler::on_command(DialogWindow& window, int command) {
    // A command without a row (a list) does nothing of its own.
    static_cast<void>(run_dialog_command(commands(), *this, window, command));
}

std::span<const DialogCommandRow<PortAssignmentHandler>> PortAssignmentHandler::commands() {
    static constexpr DialogCommandRow<PortAssignmentHandler> kRows[] = {
        {ids::kAssignButton, &PortAssignmentHandler::assign},
        {ids::kOk, &PortAssignmentHandler::end<ids::kOk>},
        {ids::kCancel, &PortAssignmentHandler::end<ids::kCancel>},
    };
    return kRows;
}

// The device COMn opens, and what the adapter there says of itself when it is one of those
// plugged in, or that nothing is there.
void PortAssignmentHandler::show_device_row(DialogWindow& window, int n) {
    std::string text = inventory_.device_path_for(serial_port_text(n));
    if (!inventory_.device_exists(text)) {
        window.set_item_text(device_row(n), text + "  (" + std::string(kDeviceMissing) + ")");
        return;
    }
    for (const SerialAdapter& adapter : adapters_) {
        if (text == adapter.by_id_path || text == adapter.device_path) {
            const std::string description = adapter_description(adapter);
            if (!description.empty()) {
                text += "  (" + description + ")";
            }
            break;
        }
    }
    window.set_item_text(device_row(n), text);
}

void PortAssignmentHandler::assign(DialogWindow& window) {
    const int adapter = window.list_selection(ids::kAdapterList);
    const int port = window.list_selection(ids::kPortNameList);
    if (adapter < 0 || adapter >= static_cast<int>(adapters_.size()) || port < 0 ||
        port >= kSerialPortCount) {
        refuse_in(state_, window, Failure::ValueRefused, kChooseAdapterAndPort, kCaptionError);
        return;
    }
    const int n = port + 1;
    std::string reason;
    if (inventory_.assign_port(serial_port_text(n), adapters_[adapter].by_id_path, reason) != 0) {
        show_failure_box(state_, Failure::NotSaved, &window, kCannotSavePorts, kCaptionError,
                         reason);
        return;
    }
    // A port open on its old device lets go of it: the next command opens the adapter.
    if (state_.port.label == serial_port_text(n)) {
        close_adapter_port(state_);
    }
    show_device_row(window, n);
}

void open_port_assignment(ProgramState& state, DialogWindow& main_window) {
    if (state.port_inventory == nullptr) {
        return;  // a front end without real ports: no ports file, no adapters
    }
    PortAssignmentHandler handler(state, *state.port_inventory);
    // The dialog has no result of note: each assignment is saved when it is made.
    static_cast<void>(state.desktop.run_dialog(ids::kPortAssignDialog, &main_window, handler));
}

}  // namespace vl
