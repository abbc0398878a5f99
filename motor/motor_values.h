#pragma once
// The motor's pole count and the gearbox ratio (state.motor) as the two speed-tool dialogs
// show, check and save them in their fields 1176 and 1220, and the governor dialog's
// calculation from a desired rotor speed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/program_state.h"

namespace vl {

// Field texts are taken up to this many characters.
inline constexpr std::size_t kMotorFieldTextLength = 9;

// The highest pole count that fits the settings file's two characters and is even.
inline constexpr int32_t kMaxPoleCount = 98;

enum class PoleCountCheck { Accepted, NotAllowed, Odd, TooWide };

// The checks of a typed pole count, in the order they refuse: 0 or below (a negative count
// would make every speed negative, and one of -10 or below does not fit the file), odd,
// above 98. No number counts as 0.
PoleCountCheck check_pole_count(std::optional<int32_t> pole_count);
// The message of a refusal; empty for Accepted.
std::string_view pole_count_refusal_text(PoleCountCheck check);

// The ratio a field text gives: the first comma read as a decimal point, at most 8 characters
// parsed. Nothing when there is no number, when it is 0, or when it is not finite.
std::optional<float> gear_ratio_from_text(std::string_view field_text);

}  // namespace vl
