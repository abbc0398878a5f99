#pragma once
// The "Datei" menu's parameter sets: "Parametersatz speichern..." saves the values of the last
// successful Read to a file of the user's choice, "Parametersatz laden..." shows a saved set in
// the main form, where Schreiben stores it; loading sends nothing.

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/dialog_window.h"
#include "resources/texts.h"

namespace vl {

inline constexpr Text kSaveSetTitle{TextId::AppSaveSetTitle};
inline constexpr Text kLoadSetTitle{TextId::AppLoadSetTitle};
inline constexpr Text kSetFilterLabel{TextId::AppSetFilterLabel};
inline constexpr std::string_view kSetFilterPattern = "*.json";
inline constexpr Text kSetNotSaved{TextId::AppSetNotSaved};
inline constexpr Text kSetNotLoaded{TextId::AppSetNotLoaded};
inline constexpr Text kCaptionSetError{TextId::LineCaptionErrorMark};

// Menu command 1262: refuses with "Zuerst Werte einlesen!" before a successful Read.
void save_param_set(ProgramState& state, DialogWindow& main_window);
// Menu command 1263: a set that cannot be read, one of another controller family than the one
// read last, or one whose governor frequency the controller cannot take is refused with the
// reason; the form keeps what it showed.
void load_param_set(ProgramState& state, DialogWindow& main_window);
// The set at path shown in the main form as the menu command shows a chosen one, refusals
// included; true when the form shows it.
[[nodiscard]] bool load_param_set_file(ProgramState& state, DialogWindow& main_window,
                                       const std::string& path);

}  // namespace vl
