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

namespace vl {

namespace kept_sets_texts {

inline constexpr std::string_view kNoSets =
    "Noch keine gesicherten Parametersätze: jedes Lesen sichert den gelesenen Satz.";
inline constexpr std::string_view kNoDifferences =
    "Keine Unterschiede: das Formular zeigt diese Werte.";
inline constexpr std::string_view kOneDifference = "1 Unterschied";
inline constexpr std::string_view kDifferences = "{n} Unterschiede";
inline constexpr std::string_view kSameAsForm = "wie im Formular";
inline constexpr std::string_view kNotReadable = "nicht lesbar";
inline constexpr std::string_view kDifferenceLine = "{field}: gesichert {kept}, im Formular {form}";
inline constexpr std::string_view kMoreDifferences = "... und {n} weitere";

}  // namespace kept_sets_texts

// One list entry: "30.12.2026 08:37:16  V10.11-1F  –  3 Unterschiede" (the file's name where it
// holds no date, "nicht lesbar" for a file that is no set).
std::string kept_set_entry(const KeptSet& kept, const ParamSet& form);

// The differences of a kept set against the form, one line each, at most max_lines of them.
std::string kept_set_differences(const KeptSet& kept, const ParamSet& form, std::size_t max_lines);

// Menu command 1264: opens dialog 1270 over the main window.
void open_kept_sets(ProgramState& state, DialogWindow& main_window);

}  // namespace vl
