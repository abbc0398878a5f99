#include "params/main_form.h"

#include <cstddef>
#include <span>
#include <string_view>

#include "controller/command_frame.h"
#include "controller/controller_identity.h"
#include "params/cell_encodings.h"
#include "params/form_controls.h"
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
    fill_list(window, ids::kTimingList, shown_timing_list_entries());
    fill_list(window, ids::kBrakeList, shown_brake_list_entries());
}

std::span<const CommandRow> main_form_commands() {
    static constexpr CommandRow kRows[] = {
        {ids::kSwitching78Radio,
         [](ProgramState& state, DialogWindow& window) {
             choose_switching(state, window, ids::kSwitching78Radio, ids::kSwitching156Radio);
         }},
        {ids::kSwitching156Radio,
         [](ProgramState& state, DialogWindow& window) {
             choose_switching(state, window, ids::kSwitching156Radio, ids::kSwitching78Radio);
         }},
        {ids::kUndervoltageIgnore,
         [](ProgramState&, DialogWindow& window) {
             choose_undervoltage(window, ids::kUndervoltageIgnore);
         }},
        {ids::kUndervoltageReduce,
         [](ProgramState&, DialogWindow& window) {
             choose_undervoltage(window, ids::kUndervoltageReduce);
         }},
        {ids::kUndervoltageSwitchOff,
         [](ProgramState&, DialogWindow& window) {
             choose_undervoltage(window, ids::kUndervoltageSwitchOff);
         }},
        {ids::kRpmControlCheck,
         [](ProgramState&, DialogWindow& window) { rpm_control_clicked(window); }},
        {ids::kLogResetButton, reset_counters},
    };
    return kRows;
}

}  // namespace vl
