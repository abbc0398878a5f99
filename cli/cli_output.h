#pragma once
// What every command of vlsetup-cli shares in writing its output: data on stdout, notes on
// stderr unless --quiet, bytes in hex.

#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_session.h"
#include "cli/exit_status.h"
#include "core/decimal_text.h"
#include "core/filled_text.h"
#include "params/param_set.h"
#include "platform/file_system.h"
#include "resources/ids.h"
#include "resources/texts.h"

namespace vl::cli {

using Json = nlohmann::ordered_json;

// The program's name before each line it prints of its own.
inline constexpr std::string_view kProgramPrefix = "vlsetup-cli: ";

inline void note(const CliOptions& o, CliEnvironment& env, const std::string& text) {
    if (!o.quiet) {
        env.err << text << '\n';
    }
}

inline void print_json(CliEnvironment& env, const Json& document) {
    env.out << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

inline std::string hex_byte(unsigned value) {
    return format_hex(value, 2, HexCase::Upper, Padding::Zeros);
}

inline std::string hex_word(unsigned value) {
    return "0x" + format_hex(value, 4, HexCase::Upper, Padding::Zeros);
}

// The text of a choice ({"index": n, "text": ...}) as the form shows it in the language of the
// run; the set file's own (German) text where the form has none for its position.
inline std::string shown_choice(const std::string& key, const Json& choice) {
    const std::vector<std::string_view> shown = shown_choice_texts(key);
    const Json& index = choice["index"];
    if (index.is_number_unsigned() && index.get<std::size_t>() < shown.size()) {
        return std::string(shown[index.get<std::size_t>()]);
    }
    return choice.value("text", std::string());
}

// A value of the set (as JSON text) as the readable lines show it: a choice with the form's text
// in place of the German one the set file keeps; every other value as it is.
inline std::string shown_set_value(const std::string& key, const std::string& value) {
    Json parsed = Json::parse(value, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("index")) {
        return value;
    }
    const std::string shown = shown_choice(key, parsed);
    if (shown == parsed.value("text", std::string())) {
        return value;
    }
    parsed["text"] = shown;
    return parsed.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Why a file cannot be written at path, told before a command spends its time on the controller:
// the directory it would go into is not there. "" when it may be written (what has the name
// itself is judged by the writer).
inline std::string output_place_refusal(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (path_kind(directory, Links::Follow) != PathKind::Directory) {
        return filled_text(text(TextId::CliNoDirectory), {{"directory", directory}});
    }
    return "";
}

// The Read of the main window; its status, 0 once the form shows the controller.
inline int read_controller(CliSession& session) {
    return session.run_window_command(ids::kReadButton);
}

// Why the set the Read just got could not be kept among the kept sets; "" when it was kept (or
// no directory keeps sets).
inline std::string set_not_kept(const CliSession& session) {
    return session.state.last_read_set_kept ? std::string() : session.state.keep_error;
}

// Before a command changes the controller its current set must be kept: 0, or 73 with why.
inline int require_set_kept(CliEnvironment& env, const CliSession& session, std::string_view what) {
    const std::string reason = set_not_kept(session);
    if (reason.empty()) {
        return kExitOk;
    }
    env.err << filled_text(text(TextId::CliSetCannotBeKept), {{"command", what}, {"why", reason}})
            << '\n';
    return kExitCannotCreate;
}

}  // namespace vl::cli
