#include "motor/motor_values.h"

#include <string>

#include "core/decimal_text.h"
#include "motor/motor_texts.h"

namespace vl {

PoleCountCheck check_pole_count(std::optional<int32_t> pole_count) {
    const int32_t value = pole_count.value_or(0);
    if (value <= 0) {
        return PoleCountCheck::NotAllowed;
    }
    if (value % 2 != 0) {
        return PoleCountCheck::Odd;
    }
    if (value > kMaxPoleCount) {
        return PoleCountCheck::TooWide;
    }
    return PoleCountCheck::Accepted;
}

std::string_view pole_count_refusal_text(PoleCountCheck check) {
    switch (check) {
        case PoleCountCheck::NotAllowed:
            return motor_texts::kPoleCountNotAllowed;
        case PoleCountCheck::Odd:
            return motor_texts::kPoleCountOdd;
        case PoleCountCheck::TooWide:
            return motor_texts::kPoleCountTooWide;
        case PoleCountCheck::Accepted:
            break;
    }
    return {};
}

std::optional<float> gear_ratio_from_text(std::string_view field_text) {
    std::string text(field_text.substr(0, kMotorFieldTextLength));
    if (const std::size_t comma = text.find(','); comma != std::string::npos) {
        text[comma] = '.';
    }
    // parse_decimal_float gives nothing for an infinite or NaN text as for no number.
    const std::optional<float> ratio = parse_decimal_float(text);
    if (!ratio || *ratio == 0.0f) {
        return std::nullopt;
    }
    return ratio;
}

}  // namespace vl
