#pragma once
// "Gesicherte Parametersätze..." in the Datei menu: the sets every Read kept, newest first, each
// with its date, time and controller version and how far it differs from the main form; the
// differences of one set line by line, loading it into the form (sending nothing, as Load does),
// and the folder they are kept in.

#include <string>
#include <string_view>
#include <vector>

#include "app/kept_sets.h"
#include "core/program_state.h"
#include "params/param_set.h"
#include "platform/dialog_window.h"
#include "resources/texts.h"

namespace vl {

namespace kept_sets_texts {

inline constexpr Text kNoSets{TextId::AppKeptNoSets};
inline constexpr Text kNoDifferences{TextId::AppKeptNoDifferences};
inline constexpr Text kOneDifference{TextId::AppKeptOneDifference};
inline constexpr Text kDifferences{TextId::AppKeptDifferences};
inline constexpr Text kSameAsForm{TextId::AppKeptSameAsForm};
inline constexpr Text kNotReadable{TextId::AppKeptNotReadable};
inline constexpr Text kDifferenceLine{TextId::AppKeptDifferenceLine};
inline constexpr Text kMoreDifferences{TextId::AppKeptMoreDifferences};

}  // namespace kept_sets_texts

// One list entry: "30.12.2026 08:37:16  V10.11-1F  –  3 Unterschiede" (the file's name where it
// holds no date, "nicht lesbar" for a file that is no set).
std::string kept_set_entry(const KeptSet& kept, const ParamSet& form);

// The differences of a kept set against the form, one line each, at most max_lines of them.
std::string kept_set_differences(const KeptSet& kept, const ParamSet& form, std::size_t max_lines);

// Menu command 1264: opens dialog 1270 over the main window.
void open_kept_sets(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
