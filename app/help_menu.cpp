#include "app/help_menu.h"

#include "controller/cell_map.h"
#include "core/decimal_text.h"
#include "core/message_box.h"

namespace vl {

std::string about_text() {
    std::string text = "Varlo-Tork4 Setup\n";
    text += "Einstellprogramm für den Varlo-Tork4 Drehzahlsteller, 2026\n";
    text += "Hilfe und Updates: ";
    text += kServicePageUrl;
    text += "\n\n";
    text += "Version: ";
    text += format_hex(kSetupProgramVersion, 4, HexCase::Lower, Padding::Blanks);
    return text;
}

void show_about(ProgramState& state) {
    show_box(state, nullptr, about_text(), kAboutCaption);
}

void open_service_page(ProgramState& state) {
    state.desktop.open_url(std::string(kServicePageUrl));
}

}  // namespace vl
