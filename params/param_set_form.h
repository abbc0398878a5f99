#pragma once
// A parameter set and the main form: the set a Read has just shown, and a set shown in the form
// so that Write can check and store it. Nothing here talks to the controller.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/program_state.h"
#include "params/param_set.h"
#include "platform/dialog_window.h"

namespace vl {

// The values the main form shows after a successful Read, with the controller they came from
// and the governor word Read kept.
ParamSet param_set_from_form(const ProgramState& state, const DialogWindow& form);

// Shows the set's values in the form and takes its governor word as the one Write sends, worked
// out anew from the frequency for a controller of another clock (the clock of the controller
// read last, or the set's own before any Read). Refused, changing nothing, when the governor
// frequency cannot be set at that clock.
[[nodiscard]] std::optional<SetRefusal> show_param_set(ProgramState& state, DialogWindow& form,
                                                       const ParamSet& set);

// The word Write stores for pulse field `which` (0 full speed, 1 neutral, 2 stop): the loaded
// set's exact word while the field still shows the text the load put there, else the word of
// the entry (`entered`).
uint16_t pulse_word_to_store(const ProgramState& state, const DialogWindow& form, std::size_t which,
                             uint16_t entered);

// The key of the set file's value that the main form's control shows, for telling which value of
// a set a check refused (Write puts the focus into the control to correct); nothing for a
// control that shows no value of a set.
[[nodiscard]] std::optional<std::string_view> param_set_key_of_control(int control);

}  // namespace vl
