#pragma once
// The language a run of the program speaks, as the user chose it: the --lang flag of the
// command line, the variable VLSETUP_LANG, or the settings file of the program's own under the
// user's configuration directory, which the language dialog writes. Without a choice, German.
//
// The settings file holds lines "language=de" or "language=en"; lines with other names are left
// as they are for whoever wrote them, blank lines and lines starting with '#' are comments. It
// is never vlsetup.cfg, whose layout is the controller's port and nothing else.

#include <optional>
#include <string>
#include <vector>

#include "resources/texts.h"

namespace vl {

// <config dir>/vlsetup/settings, "" when the system names no configuration directory.
std::string language_settings_path();

struct LanguageStart {
    Language language = Language::German;
    // Why the --lang value was refused (the front end's usage error), "" when it was not; in
    // the language the run would speak without the flag.
    std::string refusal;
    // What was passed over on the way (an unknown VLSETUP_LANG, a settings file that could not
    // be used), each a line in the language chosen.
    std::vector<std::string> notes;
};

// --lang (nullopt when not given) before VLSETUP_LANG before the settings file, else German.
// An unknown --lang value is a refusal (front ends: usage error, CLI exit 64); an unknown
// VLSETUP_LANG or a damaged/foreign settings file is passed over with a note. The file is read
// without following a link or waiting on a FIFO or a device, and only up to a small size.
LanguageStart language_at_start(const std::optional<std::string>& lang_flag);

// The language the settings file holds; nothing when there is none or the file cannot be used.
std::optional<Language> saved_language();

// Writes the language into the settings file (making its directories for this user), keeping
// the file's other lines: replaced whole, never following a link. false with the reason in why
// (in the language of the run) when that cannot be done.
bool save_language(Language language, std::string& why);

}  // namespace vl
