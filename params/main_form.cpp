#include "params/main_form.h"

#include <cstddef>
#include <span>
#include <string_view>

#include "params/controller_identity.h"
#include "params/form_cells.h"
#include "params/param_boxes.h"
#include "params/param_map.h"
#include "resources/ids.h"
#include "resources/templates.h"

namespace vl {
namespace {

constexpr std::string_view kMaxFrequencyCleared = "         ";  // nine blanks
constexpr std::string_view kCounterBlank = " ";
constexpr std::string_view kCounterZero = " 0";

void fill_list(DialogWindow& window, int id, std::span<const std::string_view> entries) {
    for (std::string_view entry : entries) {
        window.add_list_entry(id, entry);
    }
}

// The two switching-frequency buttons check only themselves, and only once values are read:
// which frequency is possible depends on the controller's clock.
void choose_switching(ProgramState& state, DialogWindow& window, int chosen, int other) {
    window.set_checked(chosen, true);
    window.set_checked(other, false);
    if (!require_values_read(state)) {
        window.set_checked(chosen, false);
    }
}

void choose_undervoltage(DialogWindow& window, int chosen) {
    for (const RadioCell& choice : kUndervoltageRadios) {
        window.set_checked(choice.radio, choice.radio == chosen);
    }
}

void rpm_control_clicked(DialogWindow& window) {
    if (!window.is_checked(ids::kRpmControlCheck)) {
        window.set_item_text(ids::kMaxFrequencyField, kMaxFrequencyCleared);
        window.set_enabled(ids::kMaxFrequencyField, false);
    }
}

// Zeros the counters in the form only; the next Write stores them. Before a Read every counter
// is blanked instead.
void reset_counters(ProgramState& state, DialogWindow& window) {
    const bool read = require_values_read(state);
    for (std::size_t i = 0; i < kCounterCells.size(); ++i) {
        if (!read) {
            window.set_item_text(kCounterCells[i].field, kCounterBlank);
        } else if (counter_offered(i, state.identity.type_bits)) {
            window.set_item_text(kCounterCells[i].field, kCounterZero);
        }
    }
}

}  // namespace

void fill_main_form_lists(DialogWindow& window) {
    fill_list(window, ids::kTimingList, timing_list_entries());
    fill_list(window, ids::kBrakeList, brake_list_entries());
}

bool handle_main_form_command(ProgramState& state, DialogWindow& window, int command) {
    switch (command) {
        case ids::kSwitching78Radio:
            choose_switching(state, window, ids::kSwitching78Radio, ids::kSwitching156Radio);
            return true;
        case ids::kSwitching156Radio:
            choose_switching(state, window, ids::kSwitching156Radio, ids::kSwitching78Radio);
            return true;
        case ids::kUndervoltageIgnore:
        case ids::kUndervoltageReduce:
        case ids::kUndervoltageSwitchOff:
            choose_undervoltage(window, command);
            return true;
        case ids::kRpmControlCheck:
            rpm_control_clicked(window);
            return true;
        case ids::kLogResetButton:
            reset_counters(state, window);
            return true;
        default:
            return false;
    }
}

}  // namespace vl
