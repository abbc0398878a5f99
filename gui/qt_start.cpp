// Starting Qt: the display settings named in one line when Qt cannot start its platform.

#include "gui/qt_start.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "core/filled_text.h"
#include "resources/texts.h"

namespace vl::gui {
namespace {

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// NAME=value, with anything unprintable shown as '?' so that the message stays one line.
std::string shown(const char* name, const char* value) {
    std::string text = std::string(name) + "=";
    for (const char* c = value; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        text += byte >= 0x20 && byte != 0x7F ? *c : '?';
    }
    return text;
}

std::string cannot_connect_part(const char* name, const char* value) {
    return filled_text(text(TextId::GuiCannotConnect), {{"setting", shown(name, value)}});
}

std::string x_display_part() {
    const char* display = setting("DISPLAY");
    return display != nullptr ? cannot_connect_part("DISPLAY", display)
                              : std::string(text(TextId::GuiDisplayNotSet));
}

std::string wayland_part() {
    const char* display = setting("WAYLAND_DISPLAY");
    return display != nullptr ? cannot_connect_part("WAYLAND_DISPLAY", display)
                              : std::string(text(TextId::GuiWaylandDisplayNotSet));
}

std::string platform_part(std::string_view name, const char* platform) {
    if (name.starts_with("xcb")) {
        return x_display_part();
    }
    if (name.starts_with("wayland")) {
        return wayland_part();
    }
    return filled_text(text(TextId::GuiPlatformCannotStart),
                       {{"setting", shown("QT_QPA_PLATFORM", platform)}});
}

// What failed for each platform Qt tries: those QT_QPA_PLATFORM names ("wayland;xcb" tries
// both), else Wayland when WAYLAND_DISPLAY is set and then X11.
std::vector<std::string> failed_parts() {
    std::vector<std::string> parts;
    auto add = [&parts](std::string part) {
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) {
            parts.push_back(std::move(part));
        }
    };
    if (const char* platform = setting("QT_QPA_PLATFORM")) {
        std::string_view rest(platform);
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find(';'), rest.size());
            add(platform_part(rest.substr(0, end), platform));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        return parts;
    }
    if (setting("WAYLAND_DISPLAY") != nullptr) {
        add(wayland_part());
    }
    add(x_display_part());
    return parts;
}

// Qt's messages while the application is constructed, passed on once it stands.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};
std::vector<HeldMessage> held_messages;

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt would abort next: this is the platform that could not start.
        const std::string line = no_display_line() + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);  // Qt is half built; no destructor of it may run
    }
    auto text_of = [](const char* s) { return s != nullptr ? std::string(s) : std::string(); };
    held_messages.push_back({type, text_of(context.file), context.line, text_of(context.function),
                             text_of(context.category), text});
}

}  // namespace

std::string no_display_line() {
    std::string reasons;
    for (const std::string& part : failed_parts()) {
        reasons += (reasons.empty() ? "" : "; ") + part;
    }
    return filled_text(text(TextId::GuiNoDisplay), {{"reasons", reasons}});
}

bool display_named() {
    return setting("QT_QPA_PLATFORM") != nullptr || setting("DISPLAY") != nullptr ||
           setting("WAYLAND_DISPLAY") != nullptr;
}

std::unique_ptr<QApplication> start_application(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(hold_message);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& m : held_messages) {
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.empty() ? nullptr : m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
    held_messages.clear();
    return application;
}

}  // namespace vl::gui
