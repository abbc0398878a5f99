#include "app/main_window_commands.h"

#include "app/help_menu.h"
#include "app/kept_sets.h"
#include "app/kept_sets_dialog.h"
#include "app/language_dialog.h"
#include "app/param_set_menu.h"
#include "app/port_assignment.h"
#include "app/port_choice.h"
#include "app/shell.h"
#include "app/status_detail.h"
#include "isp/processor_info.h"
#include "motor/governor_dialog.h"
#include "motor/speed_measurement.h"
#include "params/lock_functions.h"
#include "params/main_form.h"
#include "params/write_parameters.h"
#include "resources/ids.h"

namespace vl {
namespace {

template <int N>
void choose_com_port(ProgramState& state, DialogWindow& window) {
    select_serial_port(state, window, N);
}

// OK (Enter in the window) ends at once: the port text is not stored and the port stays as it
// is, unlike "Ende".
void end_without_saving(ProgramState&, DialogWindow& window) {
    window.end_dialog(ids::kOk);
}

void about(ProgramState& state, DialogWindow&) {
    show_about(state);
}

void service_page(ProgramState& state, DialogWindow&) {
    open_service_page(state);
}

void help_file(ProgramState& state, DialogWindow&) {
    open_help_file(state);
}

constexpr CommandRow kMainWindowRows[] = {
    {ids::kMenuCom1 + 0, choose_com_port<1>},
    {ids::kMenuCom1 + 1, choose_com_port<2>},
    {ids::kMenuCom1 + 2, choose_com_port<3>},
    {ids::kMenuCom1 + 3, choose_com_port<4>},
    {ids::kMenuCom1 + 4, choose_com_port<5>},
    {ids::kMenuCom1 + 5, choose_com_port<6>},
    {ids::kMenuCom1 + 6, choose_com_port<7>},
    {ids::kMenuCom1 + 7, choose_com_port<8>},
    {ids::kMenuAssignPorts, open_port_assignment},
    {ids::kCancel, end_program},
    {ids::kOk, end_without_saving},
    {ids::kMenuAbout, about},
    {ids::kMenuServicePage, service_page},
    {ids::kMenuHelpFile, help_file},
    {ids::kReadButton, read_and_keep_set},
    {ids::kWriteButton, write_keeping_set},
    {ids::kMenuLockFunctions, open_lock_functions},
    {ids::kMenuUpdate, update_keeping_set},
    {ids::kMenuSaveParamSet, save_param_set},
    {ids::kMenuLoadParamSet, load_param_set},
    {ids::kMenuKeptSets, open_kept_sets},
    {ids::kMenuProcessorInfo, show_processor_info},
    {ids::kMenuLanguage, open_language_choice},
    {ids::kGovernorSettingsButton, open_governor_dialog},
    {ids::kMenuSpeedMeasurement, open_speed_measurement},
};
static_assert(ids::kMenuCom1 + 7 == ids::kMenuCom8, "one row for each of the eight ports");

}  // namespace

std::span<const CommandRow> main_window_commands() {
    return kMainWindowRows;
}

std::optional<CommandOutcome> run_main_window_command(ProgramState& state, DialogWindow& window,
                                                      int command) {
    auto handler = find_command(main_window_commands(), command);
    if (!handler) {
        handler = find_command(main_form_commands(), command);
    }
    if (!handler) {
        return std::nullopt;
    }
    // While the update lets the window handle events, no other job may start: a second one in
    // the middle of programming could leave the controller without working firmware. The
    // running job keeps its own outcome.
    if (state.job_running) {
        CommandOutcome refused;
        refused.failure = Failure::Busy;
        return refused;
    }
    state.outcome = CommandOutcome{};
    window.set_progress(std::nullopt);  // a finished update's full bar goes with the next command
    (*handler)(state, window);
    show_status_detail(state, window);
    return state.outcome;
}

}  // namespace vl
