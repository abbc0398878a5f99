#include "app/help_menu.h"

#include <cstdio>

#include "params/param_map.h"

namespace vl {

std::string about_text() {
    std::string text = "Varlo-Tork4 Setup\n";
    text += "Einstellprogramm für den Varlo-Tork4 Drehzahlsteller, 2026\n";
    text += "Hilfe und Updates: ";
    text += kServicePageUrl;
    text += "\n\n";
    char version[16];
    std::snprintf(version, sizeof version, "%4x", static_cast<unsigned>(kSetupProgramVersion));
    text += "Version: ";
    text += version;
    return text;
}

void show_about(ProgramState& state) {
    state.desktop.message_box(nullptr, about_text(), std::string(kAboutCaption),
                              MessageButtons::Ok);
}

void open_service_page(ProgramState& state) {
    state.desktop.open_url(std::string(kServicePageUrl));
}

}  // namespace vl
