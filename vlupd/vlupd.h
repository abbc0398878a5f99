#pragma once
// The packer's command line: `vlupd pack` makes an update file from Intel HEX, `vlupd check`
// tells what the program will make of an update file. The exit status follows sysexits.h.

#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "app/language_setting.h"

namespace vl::pack {

// How the run finds its language when --lang does not say: main passes vl::language_at_start
// (VLSETUP_LANG, then the saved choice); without it (tests) a run without --lang is German.
using LanguageChoice = LanguageStart (*)(const std::optional<std::string>& lang_flag);

// args without the program's name, in the language they ask for (an unknown --lang is a usage
// error before anything else). Results go to out, errors to err; returns the exit status.
[[nodiscard]] int run_vlupd(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                            LanguageChoice language_choice = nullptr);

}  // namespace vl::pack
