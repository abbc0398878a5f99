#include "app/help_menu.h"

#include "controller/cell_addresses.h"
#include "core/decimal_text.h"
#include "core/filled_text.h"
#include "core/message_box.h"
#include "core/program_version.h"
#include "platform/file_system.h"

namespace vl {
namespace {

// Whether the package's version ("0.20") names the version the about box ends with and the
// controller is told of (0x20, shown "  20"): its digits after "0." read as hexadecimal.
constexpr bool package_version_names(std::string_view package_version, unsigned program_version) {
    if (!package_version.starts_with("0.") || package_version.size() == 2) {
        return false;
    }
    unsigned digits = 0;
    for (const char c : package_version.substr(2)) {
        if (c < '0' || c > '9') {
            return false;
        }
        digits = digits * 16 + static_cast<unsigned>(c - '0');
    }
    return digits == program_version;
}

// The two are set in two places (the project's version for the package, the protocol's constant
// for the controller); a user matches the about box against the package, so they never part.
static_assert(package_version_names(kProgramVersion, kSetupProgramVersion),
              "the project's version in CMakeLists.txt must be 0. and the digits of "
              "kSetupProgramVersion");

}  // namespace

std::string about_text() {
    const std::string program =
        format_hex(kSetupProgramVersion, 4, HexCase::Lower, Padding::Blanks);
    return filled_text(
        text(TextId::AppAboutText),
        {{"version", kProgramVersion}, {"url", kServicePageUrl}, {"program", program}});
}

void show_about(ProgramState& state) {
    show_box(state, nullptr, about_text(), kAboutCaption);
}

void open_service_page(ProgramState& state) {
    state.desktop.open_url(std::string(kServicePageUrl));
}

bool help_file_present(const ProgramState& state) {
    return !state.help_file.empty() &&
           path_kind(state.help_file, Links::Follow) == PathKind::RegularFile;
}

void open_help_file(ProgramState& state) {
    if (help_file_present(state)) {
        state.desktop.open_url("file://" + state.help_file);
    }
}

}  // namespace vl
