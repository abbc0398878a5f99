#include "win32gui/window_start.h"

#include "app/language_setting.h"
#include "core/filled_text.h"
#include "core/lang_flag.h"

namespace vl::win32gui {
namespace {

constexpr std::string_view kLangFlag = "--lang";

bool asks_for_help(const std::string& argument) {
    return argument == "--help" || argument == "-h" || argument == "/?";
}

StartAnswer usage_error(std::string_view why) {
    return {std::string(why) + std::string(text(TextId::WinUsage)), true, kUsageExitCode};
}

}  // namespace

WindowStart read_window_start(const std::vector<std::string>& arguments) {
    WindowStart start;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--simulate") {
            start.simulate = true;
        } else if (argument == kLangFlag) {
            ++i;  // its value
        } else if (argument.starts_with(std::string(kLangFlag) + "=")) {
            continue;
        } else if (asks_for_help(argument)) {
            start.answer = StartAnswer{std::string(text(TextId::WinUsage)), false, 0};
            return start;
        } else {
            start.answer =
                usage_error(filled_text(text(TextId::WinUnknownOption), {{"option", argument}}));
            return start;
        }
    }
    std::optional<std::string> flag = lang_flag(arguments);
    if (!flag && !arguments.empty() && arguments.back() == kLangFlag) {
        flag = "";  // without its value the flag names no language, which the choice refuses
    }
    LanguageStart chosen = language_at_start(flag);
    if (!chosen.refusal.empty()) {
        start.answer = usage_error(
            filled_text(text(TextId::WinLanguageRefused), {{"refusal", chosen.refusal}}));
        return start;
    }
    start.language = chosen.language;
    start.notes = std::move(chosen.notes);
    return start;
}

}  // namespace vl::win32gui
