/*
 * Carries a parameter set in both directions between the main form and the program state. One
 * direction gathers a set from the controls plus the words Read left in the state; the other fills
 * the controls and leaves in the state what Write needs. Both walk the same field tables, so a
 * field added to a table takes part in each. What the form's text cannot express exactly, the
 * pulse words and the governor word, travels through the state beside the form. Write gets the
 * exact pulse words back only while the fields still show the loaded text.
 */
#include "params/param_set_form.h"

#include <array>
#include <string>

#include "controller/cell_addresses.h"
#include "core/decimal_text.h"
#include "core/filled_text.h"
#include "core/message_box.h"
#include "params/cell_encodings.h"
#include "params/form_controls.h"
#include "params/form_entries.h"
#include "resources/ids.h"
#include "resources/texts.h"

namespace vl {
namespace {

// How many characters of a log counter are read, as Write reads them.
constexpr std::size_t kCounterChars = 3;
// The three widths equal those Read pads with, so a value looks the same whether it was read or
// loaded.
constexpr int kPercentWidth = 3;
constexpr int kCounterWidth = 2;
constexpr int kFrequencyWidth = 4;
constexpr std::string_view kMaxFrequencyOff = "    ";  // as Read shows a governor switched off

// The first checked radio wins, and its index in the table is the position kept in the set, so the
// table order must match the order of the choice texts.
template <typename Radios>
Choice checked_radio(const DialogWindow& form, const Radios& radios) {
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (form.is_checked(radio_id(radios[i]))) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Every radio of the group is set, not only the chosen one: an empty choice or a position past the
// end leaves the whole group unchecked.
template <typename Radios>
void check_radio(DialogWindow& form, const Radios& radios, const Choice& choice) {
    for (std::size_t i = 0; i < radios.size(); ++i) {
        form.set_checked(radio_id(radios[i]), choice && *choice == static_cast<int>(i));
    }
}

// A negative selection means that no entry is chosen; showing a set turns the empty choice back
// into -1.
Choice list_choice(const DialogWindow& form, int list) {
    const int selection = form.list_selection(list);
    return selection >= 0 ? Choice(selection) : std::nullopt;
}

// Shows one pulse of the set as Read shows it, two decimals, and keeps the set's word for Write
// while the word still shows as that text (a set edited by hand may hold another value in ms).
void show_pulse(ProgramState& state, DialogWindow& form, const ParamSet& set, std::size_t which) {
    const PulseField& pulse = kPulseFields.at(which);
    const std::string text = pulse_text(set.*pulse.ms);
    form.set_item_text(pulse.field, text);
    // Cleared first, so that a word from an earlier load cannot survive when this set has no words
    // or its word no longer fits the text.
    state.loaded_pulses[which].reset();
    if (set.pulse_words) {
        const uint16_t word = (*set.pulse_words)[which];
        // Compared as text because two decimals are coarser than a count: 0.01 ms spans 20 steps
        // of 0.5 us, so a word of 2001 (1.0005 ms) cannot be recovered from the field alone.
        if (pulse_text(pulse_ms_from_count(word) + pulse.offset_ms) == text) {
            state.loaded_pulses[which] = ProgramState::LoadedPulse{word, text};
        }
    }
}

// The word Write is to send for the set's governor at a clock: the set's own word while its
// frequency still names it, else the word of the frequency.
std::optional<uint16_t> governor_word_at(const ParamSet& set, uint8_t clock_mhz) {
    const auto& frequency = set.governor_max_frequency_hz;
    if (!frequency) {
        return set.governor_word;
    }
    // Tested at the clock passed in, not the set's own: at another clock the same word usually
    // names another frequency, and a new word is then worked out.
    if (!governor_is_off(set.governor_word) &&
        governor_frequency_hz(set.governor_word, clock_mhz) == *frequency) {
        return set.governor_word;
    }
    // The only way to an empty result, reached only when the set has a frequency.
    return governor_word_from_frequency(*frequency, clock_mhz);
}

}  // namespace

// The decision rests on the text alone: a field changed and then typed back to the loaded text
// yields the loaded word again. After a Read, which clears the loaded pulses, the entry's word is
// used.
uint16_t pulse_word_to_store(const ProgramState& state, const DialogWindow& form, std::size_t which,
                             uint16_t entered) {
    const auto& loaded = state.loaded_pulses.at(which);
    return loaded && form.item_text(kPulseFields.at(which).field) == loaded->text ? loaded->word
                                                                                  : entered;
}

ParamSet param_set_from_form(const ProgramState& state, const DialogWindow& form) {
    ParamSet set;
    set.source = SetSource{state.identity.version_word, state.identity.type_bits,
                           state.identity.clock_mhz, state.identity.version_text};
    for (const PulseField& pulse : kPulseFields) {
        set.*pulse.ms = parse_pulse_entry(form.item_text(pulse.field));
    }
    // Taken from the state as Read stored them, since parsing the fields gives only two decimals.
    set.pulse_words = state.pulse_words_read;
    for (const ListField& list : kListFields) {
        set.*list.choice = list_choice(form, list.list);
    }
    for (const NumberField& number : kNumberFields) {
        // An entry that does not parse becomes 0 here, whereas a counter that does not parse stays
        // empty.
        set.*number.number =
            parse_number_entry(form.item_text(number.field), number.write_chars).value_or(0);
    }
    set.switching = checked_radio(form, kSwitchingRadios);
    for (const RadioField& field : kRadioFields) {
        set.*field.choice = checked_radio(form, field.radios);
    }
    for (const CheckField& check : kCheckFields) {
        set.*check.checked = form.is_checked(check.check);
    }
    // Built from the word in the state, not from the frequency field, which Read fills only when
    // the controller's marker asks for it. The frequency stays empty when the word means off.
    set.governor_word = word_of(state.governor.high_byte, state.governor.low_byte);
    if (!governor_is_off(set.governor_word)) {
        set.governor_max_frequency_hz =
            governor_frequency_hz(set.governor_word, state.identity.clock_mhz);
    }
    for (std::size_t i = 0; i < kCounterCells.size(); ++i) {
        set.log_counters[i] =
            parse_number_entry(form.item_text(kCounterCells[i].field), kCounterChars);
    }
    return set;
}

std::optional<SetRefusal> show_param_set(ProgramState& state, DialogWindow& form,
                                         const ParamSet& set) {
    const uint8_t clock =
        state.identity.clock_mhz != 0 ? state.identity.clock_mhz : set.source.clock_mhz;
    // Worked out before any control or state is touched, so that a refusal leaves both as they
    // were.
    const std::optional<uint16_t> governor_word = governor_word_at(set, clock);
    if (!governor_word) {
        // The frequency can be dereferenced here, because a set without one always gets its own
        // word back.
        return SetRefusal{"governor_max_frequency_hz",
                          filled_text(text(TextId::ParamsSetGovernorAtClock),
                                      {{"hz", std::to_string(*set.governor_max_frequency_hz)},
                                       {"mhz", std::to_string(clock)}})};
    }
    for (std::size_t which = 0; which < kPulseFields.size(); ++which) {
        show_pulse(state, form, set, which);
    }
    for (const ListField& list : kListFields) {
        form.set_list_selection(list.list, (set.*list.choice).value_or(-1));
    }
    for (const NumberField& number : kNumberFields) {
        form.set_item_text(number.field, format_padded_int(set.*number.number, kPercentWidth));
    }
    check_radio(form, kSwitchingRadios, set.switching);
    for (const RadioField& field : kRadioFields) {
        check_radio(form, field.radios, set.*field.choice);
    }
    for (const CheckField& check : kCheckFields) {
        form.set_checked(check.check, set.*check.checked);
    }
    // The field stays blank when the governor is unchecked, even if the set has a frequency; the
    // word stored below is kept either way.
    form.set_item_text(ids::kMaxFrequencyField,
                       set.rpm_control && set.governor_max_frequency_hz
                           ? format_padded_int(*set.governor_max_frequency_hz, kFrequencyWidth)
                           : std::string(kMaxFrequencyOff));
    for (std::size_t i = 0; i < kCounterCells.size(); ++i) {
        const auto& counter = set.log_counters[i];
        form.set_item_text(kCounterCells[i].field, counter
                                                       ? format_padded_int(*counter, kCounterWidth)
                                                       : std::string(kBlank));
    }
    // Both bytes and the check value are set together, as Read does, so that they describe the
    // same word.
    state.governor.high_byte = high_byte(*governor_word);
    state.governor.low_byte = low_byte(*governor_word);
    state.governor.check_value = *governor_word;
    return std::nullopt;
}

// Controls outside the pulse and counter tables are looked up first; those two tables carry their
// own keys and are searched afterwards. A control found in none of them gives nothing.
std::optional<std::string_view> param_set_key_of_control(int control) {
    struct ControlKey {
        int control;
        std::string_view key;
    };
    // The controls Write's checks refuse, each with the value of the set it shows.
    static constexpr ControlKey kKeys[] = {
        {kTimingField.list, kTimingField.set_key},
        {kControlSpeedNumber.field, kControlSpeedNumber.set_key},
        {kStartupPowerNumber.field, kStartupPowerNumber.set_key},
        {ids::kSwitching156Radio, "switching_frequency"},
        {ids::kUndervoltageSwitchOff, kUndervoltageField.set_key},
        {ids::kGovernorSettingsButton, "governor_max_frequency_hz"},
    };
    for (const ControlKey& entry : kKeys) {
        if (entry.control == control) {
            return entry.key;
        }
    }
    for (const PulseField& pulse : kPulseFields) {
        if (pulse.field == control) {
            return pulse.set_key;
        }
    }
    for (const CounterCell& counter : kCounterCells) {
        if (counter.field == control) {
            return counter.set_key;
        }
    }
    return std::nullopt;
}

}  // namespace vl
