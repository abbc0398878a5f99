/*
 * Converts between port numbers, labels and menu commands. Start-up and the Port menu both end in
 * choose_port, which only records the choice in the state.
 */
#include "app/port_choice.h"

#include "controller/command_frame.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "resources/ids.h"

namespace vl {
namespace {

int port_menu_command(int n) {
    // Needs the Port items' ids consecutive in port order: n = 3 gives kMenuCom1 + 2.
    return ids::kMenuCom1 - 1 + n;
}

void choose_port(ProgramState& state, int n) {
    state.port.label = serial_port_text(n);
    state.port.device_name = state.port.label;
    // Until this is set, the status detail shows the no-port text whatever the label holds.
    state.port.serial_chosen = true;
}

}  // namespace

std::string serial_port_text(int n) {
    return "COM" + std::to_string(n);
}

int serial_port_number(const std::string& label) {
    for (int n = 1; n <= kSerialPortCount; ++n) {
        // Comparing whole generated texts rather than parsing digits makes "COM01" and "com1"
        // yield 0.
        if (label == serial_port_text(n)) {
            return n;
        }
    }
    return 0;
}

void select_port_from_label(ProgramState& state, DialogWindow& window) {
    const int n = serial_port_number(state.port.label);
    if (n == 0) {
        return;
    }
    // Clears no other item's check, unlike the loop in select_serial_port.
    window.set_menu_checked(port_menu_command(n), true);
    choose_port(state, n);
}

void select_serial_port(ProgramState& state, DialogWindow& window, int n) {
    if (n < 1 || n > kSerialPortCount) {
        return;
    }
    for (int other = 1; other <= kSerialPortCount; ++other) {
        window.set_menu_checked(port_menu_command(other), other == n);
    }
    choose_port(state, n);
    close_adapter_port(state);
    if (detect_adapter(state) != 0) {
        show_last_error(state, window, adapter_failure(state));
    }
}

}  // namespace vl
