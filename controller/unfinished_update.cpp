#include "controller/unfinished_update.h"

#include <vector>

#include "core/filled_text.h"
#include "core/message_box.h"
#include "platform/file_system.h"

namespace vl {
namespace {

constexpr const char* kNotesName = "unfinished-updates";
constexpr char kFieldSeparator = '\t';
// A note is a line or so a port; a file far larger is no file of notes and is not read.
constexpr std::size_t kLargestNotesFile = 64 * 1024;

// A field as one line holds it: no separator and no line end inside.
std::string field_text(std::string_view text) {
    std::string field(text);
    for (char& c : field) {
        if (c == kFieldSeparator || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return field;
}

std::vector<UnfinishedUpdate> read_notes(const std::string& path) {
    std::string bytes;
    std::vector<UnfinishedUpdate> notes;
    if (!read_regular_file(path, Links::Refuse, kLargestNotesFile, bytes).ok()) {
        return notes;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end;
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        const std::size_t first = line.find(kFieldSeparator);
        const std::size_t second =
            first == std::string::npos ? first : line.find(kFieldSeparator, first + 1);
        if (second != std::string::npos) {  // a line of another shape is passed over
            notes.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                             line.substr(second + 1)});
        }
    }
    return notes;
}

// Writes notes without the one of port, and with added when it is given.
bool rewrite_notes(const ProgramState& state, const std::string& port,
                   const std::optional<UnfinishedUpdate>& added) {
    const std::string path = unfinished_updates_path(state);
    if (path.empty()) {
        return false;
    }
    const std::string directory = path.substr(0, path.rfind('/'));
    // Made for this user alone where it is missing; a directory already there is as good.
    static_cast<void>(make_private_directory(directory));
    FileError error;
    const auto lock = lock_for_change(path, error);
    if (!lock) {
        return false;
    }
    std::string text;
    bool changed = added.has_value();
    for (const UnfinishedUpdate& note : read_notes(path)) {
        if (note.port == port) {
            changed = true;
            continue;
        }
        text += note.port + kFieldSeparator + note.version + kFieldSeparator + note.file + '\n';
    }
    if (added) {
        text += field_text(added->port) + kFieldSeparator + field_text(added->version) +
                kFieldSeparator + field_text(added->file) + '\n';
    }
    return !changed || replace_file(path, text).ok();
}

}  // namespace

std::string unfinished_updates_path(const ProgramState& state) {
    const std::string& sets = state.sets_directory;
    const std::size_t slash = sets.rfind('/');
    if (sets.empty() || slash == std::string::npos) {
        return {};
    }
    return sets.substr(0, slash + 1) + kNotesName;
}

bool note_unfinished_update(const ProgramState& state, const UnfinishedUpdate& update) {
    return rewrite_notes(state, update.port, update);
}

void forget_unfinished_update(const ProgramState& state, const std::string& port) {
    // A note that cannot be taken away only tells once too often.
    static_cast<void>(rewrite_notes(state, port, std::nullopt));
}

std::optional<UnfinishedUpdate> find_unfinished_update(const ProgramState& state,
                                                       const std::string& port) {
    const std::string path = unfinished_updates_path(state);
    if (path.empty()) {
        return std::nullopt;
    }
    for (const UnfinishedUpdate& note : read_notes(path)) {
        if (note.port == port) {
            return note;
        }
    }
    return std::nullopt;
}

void tell_unfinished_update(ProgramState& state) {
    const auto note = find_unfinished_update(state, state.port.label);
    if (!note) {
        return;
    }
    show_box(state, nullptr,
             filled_text(kUnfinishedUpdate,
                         {{"port", note->port}, {"version", note->version}, {"file", note->file}}),
             kUnfinishedUpdateCaption);
}

}  // namespace vl
