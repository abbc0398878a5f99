#pragma once
// Who the connected controller is: the version word rules every command applies, the version
// text of field 1145, and the identity check that Read and the lock dialog both run.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/dialog_window.h"
#include "resources/texts.h"

namespace vl {

// Boxes of the value and identity rules.
inline constexpr Text kValuesNotRead{TextId::CtlValuesNotRead};
inline constexpr Text kCaptionValuesNotRead{TextId::LineCaptionErrorMark};
inline constexpr Text kNotSetUp{TextId::CtlNotSetUp};
inline constexpr Text kIncompatibleSetup{TextId::CtlIncompatibleSetup};
inline constexpr Text kOutdatedSetup{TextId::CtlOutdatedSetup};

// Values count as read up to this version word.
inline constexpr int kVersionReadLimit = 40000;
inline constexpr int kFamilyMask = 0xF000;
inline constexpr int kFamilyFull = 0x1000;
inline constexpr int kFamilyReduced = 0x3000;  // fewer features, extra controls disabled
inline constexpr int kVersionInFamilyMask = 0x0FFF;
inline constexpr int kLockFunctionsMinVersion = 3;        // within the family
inline constexpr int kGovernorPiMinVersionWord = 0x1011;  // cells 36 and 37 exist

inline constexpr bool values_read(int version_word) {
    return version_word <= kVersionReadLimit;
}
inline constexpr int version_family(int version_word) {
    return version_word & kFamilyMask;
}
inline constexpr bool family_accepted(int version_word) {
    return version_family(version_word) == kFamilyFull ||
           version_family(version_word) == kFamilyReduced;
}
inline constexpr bool is_reduced_family(int version_word) {
    return version_family(version_word) == kFamilyReduced;
}
inline constexpr bool lock_functions_available(int version_word) {
    return (version_word & kVersionInFamilyMask) >= kLockFunctionsMinVersion;
}
inline constexpr bool governor_pi_available(int version_word) {
    return version_word >= kGovernorPiMinVersionWord;
}

// "V " + major + "." + minor + "-" + type bits, two upper-case hex digits each.
std::string version_text(uint8_t major, uint8_t minor, uint8_t type_bits);

// How the identity check ended; each caller shows a refusal its own way.
enum class IdentityCheck { Accepted, NotSetUp, Incompatible, Outdated };

// The refusal's message; empty for Accepted.
std::string_view identity_refusal_text(IdentityCheck result);

// The kind of failure a refusal of the identity check is.
inline constexpr Failure identity_failure(IdentityCheck result) {
    switch (result) {
        case IdentityCheck::Accepted:
            return Failure::None;
        case IdentityCheck::NotSetUp:
            return Failure::NotSetUp;
        case IdentityCheck::Incompatible:
        case IdentityCheck::Outdated:
            break;
    }
    return Failure::IdentityRefused;
}

// Reads cells 32 and 33 (version word), 31 (type bits) and 35 (required setup version) with
// read_param_byte and updates state.identity on the way. Version word 0xFFFF refuses as not
// set up; a family other than 0x1000 and 0x3000 refuses and leaves the word at 0xFFFF; once
// the family is accepted the version text is shown in field 1145 of main_form; a required
// setup version above ours refuses as outdated, leaving the word as read.
[[nodiscard]] IdentityCheck check_identity(ProgramState& state, DialogWindow& main_form);

}  // namespace vl
