#pragma once
// A parameter set: the values of the main form as one Read got them, kept as a JSON file so that
// a controller's settings can be saved, compared and restored. The file holds English keys in a
// fixed order, "format": 1, the controller the set was read from, then every value in the user's
// units: pulses in ms, list and radio choices by position and German text, counters, the
// governor. Pure functions only; the form binding is in param_set_form.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vl {

inline constexpr int kParamSetFormat = 1;

// The highest pulse a 16-bit count of 0.5 us steps holds, shown with two decimals.
inline constexpr double kParamSetMaxPulseMs = 32.76;

// The controller the set was read from.
struct SetSource {
    int version_word = 0;
    uint8_t type_bits = 0;
    uint8_t clock_mhz = 0;
    std::string version_text;

    bool operator==(const SetSource&) const = default;
};

// One choice of a list or a radio group: its position, nothing when none is chosen.
using Choice = std::optional<int>;

struct ParamSet {
    SetSource source;
    double full_speed_ms = 0;
    double neutral_ms = 0;
    double stop_ms = 0;
    // The three pulse words (full speed, neutral without its 0.08 ms, stop) as the controller
    // held them, which the two decimals cannot always tell; a set written by hand may leave
    // them out. A word counts only while its pulse in ms still shows it.
    std::optional<std::array<uint16_t, 3>> pulse_words;
    Choice timing;
    Choice brake;
    int control_speed = 0;
    int startup_power = 0;
    Choice switching;  // 0: 7,8 kHz, 1: 15,6 kHz
    Choice undervoltage_mode;
    Choice cell_setting;
    Choice signal_tolerance;
    bool overtemp_protection = false;
    bool blocked_motor_protection = false;
    bool rpm_limit = false;
    bool active_freewheeling = false;
    bool forward_reverse = false;
    bool rpm_control = false;
    uint16_t governor_word = 0xFFFF;               // as the controller holds it
    std::optional<int> governor_max_frequency_hz;  // nothing while the word switches it off
    // Transmitter failures, overtemperature, undervoltage, blocked motor; nothing for a blank
    // counter (a controller without it).
    std::array<std::optional<int>, 4> log_counters{};

    bool operator==(const ParamSet&) const = default;
};

// Why a set file was not taken: the field (its key, "controller.clock_mhz" inside an object)
// and the reason.
struct SetRefusal {
    std::string field;
    std::string reason;

    // "field: reason"
    std::string text() const;
};

// The German texts of each choice, in position order (as a set file keeps them).
std::vector<std::string_view> choice_texts(std::string_view field);
// The same as the form shows them, in the language of the run.
std::vector<std::string_view> shown_choice_texts(std::string_view field);

// The set as a JSON document, keys in their fixed order, ending in a line feed.
std::string param_set_json(const ParamSet& set);

// Reads a set file's text: another format, a missing, unknown or malformed field, a value out of
// what its cell can hold, or a choice whose position and text disagree is refused.
std::variant<ParamSet, SetRefusal> parse_param_set(std::string_view text);

// Refuses a set read from a controller of another family than version_word's, unless forced.
std::optional<SetRefusal> check_set_family(const ParamSet& set, int version_word, bool force);

// One field whose value differs between two sets, with both values as the file shows them.
struct SetDifference {
    std::string field;
    std::string expected;  // the first set's value
    std::string actual;    // the second set's value
};

// The values that differ, in file order; the controller the sets were read from is not compared,
// the pulse words only when both sets hold them.
std::vector<SetDifference> compare_param_sets(const ParamSet& expected, const ParamSet& actual);

}  // namespace vl
