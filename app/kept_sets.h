#pragma once
// The parameter set of every successful Read, kept as a file named by date, time and
// controller version, so that the values a controller held before a change are never lost.
// The sets live in $XDG_STATE_HOME/vlsetup/sets (by default ~/.local/state/vlsetup/sets).

#include <ctime>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "params/param_set.h"
#include "platform/dialog_window.h"
#include "resources/texts.h"

namespace vl {

// The directory of the kept sets for this user; empty when neither XDG_STATE_HOME (absolute)
// nor HOME says where it is.
std::string default_sets_directory();

// "20261230-083716-V10.11-1F.json": local date and time, then the version text without blanks.
// A further set of the same second is named "..._02.json" and so on.
std::string kept_set_name(const std::string& version_text, std::time_t when);

// "Varlo-V10.11-1F-20261230.json": the name the save chooser suggests for a Read's set, by the
// controller's version and the local date.
std::string suggested_set_name(const std::string& version_text, std::time_t when);

// Keeps the set of the successful Read just made (state.last_read_set) in state.sets_directory
// (made when missing, for this user only), never replacing a set kept before. Nothing is kept while
// the directory is empty, nor when the set equals the newest one kept of the same controller;
// beyond kKeptSetsPerController sets of that controller the oldest are removed. False with the
// reason in error; the Read stands either way.
[[nodiscard]] bool keep_read_set(const ProgramState& state, std::string& error);

struct KeptSet {
    std::string path;
    std::string name;
    bool readable = false;  // parses as a parameter set
    SetSource source;
    std::string refusal;  // why a file that is not readable is no set
    ParamSet set;         // its values, when readable
};

// How many sets are kept of one controller (one version, type and clock): the oldest go first.
inline constexpr std::size_t kKeptSetsPerController = 200;

// The kept sets of directory, oldest first: the names sort by date and time, and a second set of
// the same second by its number.
std::vector<KeptSet> list_kept_sets(const std::string& directory);

// The Read command of the main window: the Read, and on success its set noted as the last one
// read and kept beside it. A set that cannot be kept leaves the Read as it is; the status detail
// says why (state.keep_error).
void read_and_keep_set(ProgramState& state, DialogWindow& main_window);

// Keeps the controller's current set (state.last_read_set) before a command changes the
// controller, unless it is kept already. When it cannot be kept, a box gives the reason and asks:
// OK goes on without it, Cancel stops (Failure::NotSaved). True when the command may go on.
[[nodiscard]] bool keep_current_set_first(ProgramState& state, DialogWindow& main_window);

// Schreiben of the main window: the controller's current set kept first; after a Write that
// succeeded, the set written is the controller's current one (not kept yet).
void write_keeping_set(ProgramState& state, DialogWindow& main_window);
// The firmware update of the main window, the controller's current set kept first.
void update_keeping_set(ProgramState& state, DialogWindow& main_window);

// The question when the current set cannot be kept, with the reason as its {reason}.
inline constexpr Text kSetNotKeptGoOn{TextId::AppSetNotKeptGoOn};
inline constexpr Text kSetNotKeptCaption{TextId::CtlCaptionWarning};

}  // namespace vl
