#include "controller/controller_identity.h"

#include "controller/cell_addresses.h"
#include "core/decimal_text.h"
#include "link/link_commands.h"
#include "resources/ids.h"

namespace vl {
namespace {

std::string hex_byte(uint8_t value) {
    return format_hex(value, 2, HexCase::Upper, Padding::Zeros);
}

}  // namespace

std::string version_text(uint8_t major, uint8_t minor, uint8_t type_bits) {
    return "V " + hex_byte(major) + "." + hex_byte(minor) + "-" + hex_byte(type_bits);
}

std::string_view identity_refusal_text(IdentityCheck result) {
    switch (result) {
        case IdentityCheck::NotSetUp:
            return kNotSetUp;
        case IdentityCheck::Incompatible:
            return kIncompatibleSetup;
        case IdentityCheck::Outdated:
            return kOutdatedSetup;
        case IdentityCheck::Accepted:
            break;
    }
    return {};
}

IdentityCheck check_identity(ProgramState& state, DialogWindow& main_form) {
    ControllerIdentity& identity = state.identity;
    const uint8_t major = read_param_byte(state, addr::kVersionMajor);
    const uint8_t minor = read_param_byte(state, addr::kVersionMinor);
    identity.version_word = word_of(major, minor);
    if (identity.version_word == kVersionInvalid) {
        return IdentityCheck::NotSetUp;
    }
    if (!family_accepted(identity.version_word)) {
        identity.version_word = kVersionInvalid;
        return IdentityCheck::Incompatible;
    }
    identity.type_bits = read_param_byte(state, addr::kTypeByte);
    identity.version_text = version_text(major, minor, identity.type_bits);
    main_form.set_item_text(ids::kVersionField, identity.version_text);
    if (read_param_byte(state, addr::kRequiredSetupVersion) > kSetupProgramVersion) {
        return IdentityCheck::Outdated;
    }
    return IdentityCheck::Accepted;
}

}  // namespace vl
