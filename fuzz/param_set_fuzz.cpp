// Fuzz target: parameter set files (params/param_set.h), the one file type a user hands the
// program to write into a controller.
//
// Input: the whole input is the file's text.
//
// The reader promises to take a set or refuse it with a field and a reason, never to crash or
// to take a value its cell cannot hold; a set it takes, written out again, reads back as itself
// and differs from itself in nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "params/param_set.h"

namespace vl::fuzz {
namespace {

void check_limits(const ParamSet& set) {
    for (double ms : {set.full_speed_ms, set.neutral_ms, set.stop_ms}) {
        require(ms >= 0 && ms <= kParamSetMaxPulseMs, "a pulse stays within its word");
    }
    require(set.control_speed >= 0 && set.control_speed <= 255 && set.startup_power >= 0 &&
                set.startup_power <= 255,
            "a number stays within its cell");
    for (const auto& counter : set.log_counters) {
        require(!counter || (*counter >= 0 && *counter <= 255), "a counter stays within its cell");
    }
    const auto within = [](const Choice& choice, std::string_view field) {
        return !choice ||
               (*choice >= 0 && static_cast<std::size_t>(*choice) < choice_texts(field).size());
    };
    require(within(set.timing, "timing") && within(set.brake, "brake") &&
                within(set.switching, "switching_frequency") &&
                within(set.undervoltage_mode, "undervoltage_mode") &&
                within(set.cell_setting, "cell_setting") &&
                within(set.signal_tolerance, "signal_tolerance"),
            "a choice names an entry of its list");
}

}  // namespace
}  // namespace vl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vl;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parse_param_set(text);
    if (const SetRefusal* refusal = std::get_if<SetRefusal>(&parsed)) {
        fuzz::require(!refusal->reason.empty(), "a refusal says why");
        return 0;
    }
    const ParamSet& set = std::get<ParamSet>(parsed);
    fuzz::check_limits(set);
    const std::string written = param_set_json(set);
    const auto again = parse_param_set(written);
    fuzz::require(std::holds_alternative<ParamSet>(again), "a set written out is taken again",
                  written);
    fuzz::require(param_set_json(std::get<ParamSet>(again)) == written,
                  "a set written out reads back as itself", written);
    fuzz::require(compare_param_sets(set, std::get<ParamSet>(again)).empty(),
                  "a set differs from itself in nothing");
    return 0;
}
