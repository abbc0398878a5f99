#pragma once
// A firmware update begun on a controller and not finished, noted in the program's own state
// beside the kept sets (one line a port), so that the next detect, Read or update on that port
// tells the user that the controller's firmware is incomplete and which file mends it. The note
// is made when the first page is selected and taken away when an update ends well.

#include <optional>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "resources/texts.h"

namespace vl {

// "Update nicht beendet! ..." of an update left unfinished, caption "Warning!": the port, the
// version and the file fill its slots {port}, {version} and {file}.
inline constexpr Text kUnfinishedUpdate{TextId::CtlUnfinishedUpdate};
inline constexpr Text kUnfinishedUpdateCaption{TextId::CtlCaptionWarning};

struct UnfinishedUpdate {
    std::string port;     // the port text, "COM1" to "COM8" or a device path
    std::string version;  // the controller's version when the update began, "V 10.11"
    std::string file;     // the update file's full path

    bool operator==(const UnfinishedUpdate&) const = default;
};

// The file of the notes: "unfinished-updates" beside the kept sets' directory; "" when the
// program keeps no state.
std::string unfinished_updates_path(const ProgramState& state);

// Notes update, in place of an earlier note for its port. False when it cannot be noted.
[[nodiscard]] bool note_unfinished_update(const ProgramState& state,
                                          const UnfinishedUpdate& update);
// Takes away the note of port, if there is one.
void forget_unfinished_update(const ProgramState& state, const std::string& port);
// The note of port, if there is one.
std::optional<UnfinishedUpdate> find_unfinished_update(const ProgramState& state,
                                                       const std::string& port);

// When an update was left unfinished on the chosen port: says so in a box of its own.
void tell_unfinished_update(ProgramState& state);

}  // namespace vl
