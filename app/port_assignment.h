#pragma once
// "Anschlüsse zuordnen...", the Port menu's dialog that shows the device behind each of COM1 to
// COM8 and puts a detected USB adapter behind one of them, saved in the ports file of the start
// directory. It opens no port: probing one would toggle its lines and could disturb whatever
// device sits there.

#include <span>
#include <string_view>
#include <vector>

#include "controller/command_row.h"
#include "core/program_state.h"
#include "platform/dialog_window.h"
#include "platform/port_inventory.h"
#include "resources/texts.h"

namespace vl {

// Texts of the dialog's boxes and list.
inline constexpr Text kNoAdapterFound{TextId::AppNoAdapterFound};
inline constexpr Text kDeviceMissing{TextId::AppDeviceMissing};
inline constexpr Text kChooseAdapterAndPort{TextId::AppChooseAdapterAndPort};
inline constexpr Text kCannotSavePorts{TextId::AppCannotSavePorts};

class PortAssignmentHandler : public DialogHandler {
  public:
    PortAssignmentHandler(ProgramState& state, PortInventory& inventory)
        : state_(state), inventory_(inventory) {}

    // Fills the rows, the adapters plugged in now and the COM names, the chosen port first.
    void on_init(DialogWindow& window) override;
    // Zuordnen saves the chosen adapter's by-id name for the chosen COM name; Schließen, Enter
    // and Escape end the dialog.
    void on_command(DialogWindow& window, int command) override;

    // The dialog's commands, one row each.
    static std::span<const DialogCommandRow<PortAssignmentHandler>> commands();

  private:
    void show_device_row(DialogWindow& window, int n);
    void assign(DialogWindow& window);
    template <int Result>
    void end(DialogWindow& window) {
        window.end_dialog(Result);
    }

    ProgramState& state_;
    PortInventory& inventory_;
    std::vector<SerialAdapter> adapters_;  // as listed, in list order
};

// The Port menu command: runs the dialog over the main window. Without an inventory there is
// nothing to show or save, and the command does nothing.
void open_port_assignment(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
