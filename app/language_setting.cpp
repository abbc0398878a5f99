#include "app/language_setting.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/filled_text.h"
#include "core/printable_text.h"
#include "platform/file_system.h"
#include "platform/user_environment.h"

namespace vl {
namespace {

constexpr const char* kVariable = "VLSETUP_LANG";
constexpr const char* kSettingsUnderConfig = "/vlsetup/settings";
constexpr const char* kProgramDirectory = "/vlsetup";
constexpr std::string_view kLanguageKey = "language";
// The file holds a line or two; anything larger is no file of ours, and reading it whole would
// let a stray file fill the memory.
constexpr std::size_t kSettingsLimit = 4096;
// A value quoted back in a note is cut to this many bytes: a variable may hold pages.
constexpr std::size_t kQuotedValueLimit = 32;

// A value from outside as a note shows it: short, quoted, without control characters.
std::string quoted(std::string_view value) {
    const bool cut = value.size() > kQuotedValueLimit;
    return "\"" + printable_text(value.substr(0, kQuotedValueLimit)) + (cut ? "...\"" : "\"");
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The lines of the file, each without its end ("\n" or "\r\n"), and without the byte order mark
// an editor on Windows may put before the first.
std::vector<std::string_view> lines_of(std::string_view bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    }
    return lines;
}

bool is_comment_or_blank(std::string_view line) {
    const std::string_view text = trimmed(line);
    return text.empty() || text.front() == '#';
}

// The value of a "name=value" line when its name is the language key.
std::optional<std::string_view> language_value(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != kLanguageKey) {
        return std::nullopt;
    }
    return trimmed(line.substr(equals + 1));
}

// A file of ours is text of "name=value" lines and comments; a control character (a NUL among
// them) or a line of another form says it is something else.
bool looks_like_settings(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7f) {
            return false;
        }
    }
    for (const std::string_view line : lines_of(bytes)) {
        if (!is_comment_or_blank(line) && line.find('=') == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// A refusal of the file system as the reason in a note or a failed save, in language.
std::string file_refusal(Language language, const FileError& error) {
    switch (error.kind) {
        case FileErrorKind::Link:
            return std::string(text_in(language, TextId::LanguageFileLink));
        case FileErrorKind::NotRegularFile:
        case FileErrorKind::WouldBlock:
            return std::string(text_in(language, TextId::LanguageFileNotRegular));
        case FileErrorKind::TooLarge:
            return std::string(text_in(language, TextId::LanguageFileTooLarge));
        default:
            return error.message;
    }
}

// What the settings file says: a language, or nothing; and when it cannot be used, why (the
// note is worded only once the language of the run is known).
struct FileChoice {
    std::optional<Language> language;
    FileError error;                           // the file could not be read
    bool foreign = false;                      // it is no settings file of ours
    std::optional<std::string> unknown_value;  // its language line names no language we speak
};

FileChoice read_file_choice(const std::string& path) {
    FileChoice choice;
    std::string bytes;
    choice.error = read_regular_file(path, Links::Refuse, kSettingsLimit, bytes);
    if (choice.error.kind == FileErrorKind::NotFound) {
        choice.error = {};
        return choice;
    }
    if (!choice.error.ok()) {
        return choice;
    }
    if (!looks_like_settings(bytes)) {
        choice.foreign = true;
        return choice;
    }
    // The last language line holds, as a later line overrides an earlier one in any such file.
    for (const std::string_view line : lines_of(bytes)) {
        if (const auto value = language_value(line); value) {
            Language language{};
            if (language_of_code(*value, language)) {
                choice.language = language;
                choice.unknown_value.reset();
            } else {
                choice.language.reset();
                choice.unknown_value = std::string(*value);
            }
        }
    }
    return choice;
}

std::optional<std::string> file_note(Language language, const std::string& path,
                                     const FileChoice& choice) {
    std::string reason;
    if (!choice.error.ok()) {
        reason = file_refusal(language, choice.error);
    } else if (choice.foreign) {
        reason = text_in(language, TextId::LanguageFileForeign);
    } else if (choice.unknown_value) {
        reason = filled_text(text_in(language, TextId::LanguageFileUnknownValue),
                             {{"value", quoted(*choice.unknown_value)}});
    } else {
        return std::nullopt;
    }
    return filled_text(text_in(language, TextId::LanguageFileIgnored),
                       {{"file", printable_text(path)}, {"reason", reason}});
}

// The choice without the flag: VLSETUP_LANG, else the settings file, else German; with notes
// for what was passed over.
LanguageStart choice_without_flag() {
    LanguageStart start;
    const char* variable = std::getenv(kVariable);
    const std::string_view variable_value = variable != nullptr ? variable : "";
    if (!variable_value.empty() && language_of_code(variable_value, start.language)) {
        return start;
    }
    const std::string path = language_settings_path();
    const FileChoice file = path.empty() ? FileChoice{} : read_file_choice(path);
    start.language = file.language.value_or(Language::German);
    if (!variable_value.empty()) {
        start.notes.push_back(filled_text(text_in(start.language, TextId::LanguageVariableUnknown),
                                          {{"value", quoted(variable_value)}}));
    }
    if (auto note = file_note(start.language, path, file); note) {
        start.notes.push_back(std::move(*note));
    }
    return start;
}

// The file's lines as they are, but for the language lines: the first one becomes the new
// choice, later ones go. A file that is no settings file of ours is not kept.
std::string settings_with(std::string_view old_bytes, Language language) {
    const std::string line = std::string(kLanguageKey) + "=" + std::string(code_of(language));
    std::string bytes;
    bool placed = false;
    if (looks_like_settings(old_bytes)) {
        for (const std::string_view old_line : lines_of(old_bytes)) {
            if (language_value(old_line)) {
                if (!placed) {
                    bytes += line + "\n";
                    placed = true;
                }
                continue;
            }
            bytes.append(old_line).append("\n");
        }
    }
    if (!placed) {
        bytes += line + "\n";
    }
    return bytes;
}

// Makes the directory unless something has the name already (then writing into it tells).
bool make_directory(const std::string& directory, std::string& why) {
    const FileError made = make_private_directory(directory);
    if (!made.ok() && made.kind != FileErrorKind::NameTaken) {
        why = printable_text(directory) + ": " + file_refusal(current_language(), made);
        return false;
    }
    return true;
}

}  // namespace

std::string language_settings_path() {
    const std::string config = user_config_directory();
    return config.empty() ? std::string() : config + kSettingsUnderConfig;
}

LanguageStart language_at_start(const std::optional<std::string>& lang_flag) {
    if (lang_flag) {
        LanguageStart start;
        if (language_of_code(*lang_flag, start.language)) {
            return start;
        }
    }
    LanguageStart start = choice_without_flag();
    if (lang_flag) {
        start.refusal = filled_text(text_in(start.language, TextId::LanguageFlagUnknown),
                                    {{"value", quoted(*lang_flag)}});
    }
    return start;
}

std::optional<Language> saved_language() {
    const std::string path = language_settings_path();
    return path.empty() ? std::nullopt : read_file_choice(path).language;
}

bool save_language(Language language, std::string& why) {
    const std::string config = user_config_directory();
    if (config.empty()) {
        why = text(TextId::LanguageNoConfigDirectory);
        return false;
    }
    if (!make_directory(config, why) || !make_directory(config + kProgramDirectory, why)) {
        return false;
    }
    const std::string path = language_settings_path();
    FileError error;
    // Two windows saving at once take turns, so neither loses the other's lines.
    const std::unique_ptr<FileChangeLock> lock = lock_for_change(path, error);
    if (lock == nullptr) {
        why = printable_text(path) + ": " + file_refusal(current_language(), error);
        return false;
    }
    std::string old_bytes;
    if (!read_regular_file(path, Links::Refuse, kSettingsLimit, old_bytes).ok()) {
        // A file we cannot read is not kept; one in the way that is no file is refused below.
        old_bytes.clear();
    }
    error = replace_file(path, settings_with(old_bytes, language));
    if (!error.ok()) {
        why = printable_text(path) + ": " + file_refusal(current_language(), error);
        return false;
    }
    why.clear();
    return true;
}

}  // namespace vl
