#include "app/kept_sets.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/cell_progress.h"
#include "app/param_set_file.h"
#include "app/update_window.h"
#include "core/filled_text.h"
#include "core/message_box.h"
#include "params/param_set_form.h"
#include "params/read_parameters.h"
#include "params/write_parameters.h"
#include "platform/file_system.h"
#include "platform/user_environment.h"

namespace vl {
namespace {

constexpr const char* kSetsUnderState = "/vlsetup/sets";
constexpr const char* kSetExtension = ".json";
// Kept sets hold one user's controllers: the directory and its files are that user's alone
// (make_private_directory, NewFileAccess::OwnerOnly).
// Reads within the same second get a number after the name, "_02" to "_99", which sorts after
// the first name.
constexpr int kSameSecondNames = 100;

bool safe_name_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
           c == '-';
}

// Makes directory and its missing parents, each for this user only.
bool make_directories(const std::string& directory, std::string& error) {
    std::size_t at = 1;
    while (at != std::string::npos) {
        at = directory.find('/', at + 1);
        const std::string part = directory.substr(0, at);
        const FileError made = make_private_directory(part);
        if (!made.ok() && made.kind != FileErrorKind::NameTaken) {
            error = part + ": " + made.message;
            return false;
        }
    }
    return true;
}

}  // namespace

std::string default_sets_directory() {
    const std::string state = user_state_directory();
    return state.empty() ? std::string() : state + kSetsUnderState;
}

namespace {

// The version text as part of a file name: no blanks, and '_' for anything a name should not hold.
std::string version_in_name(const std::string& version_text) {
    std::string version;
    for (char c : version_text) {
        if (c != ' ') {
            version += safe_name_char(c) ? c : '_';
        }
    }
    return version;
}

std::string local_stamp(std::time_t when, const char* format) {
    const std::tm local = local_time(when);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, format, &local);
    return stamp;
}

}  // namespace

std::string kept_set_name(const std::string& version_text, std::time_t when) {
    return local_stamp(when, "%Y%m%d-%H%M%S") + "-" + version_in_name(version_text) + kSetExtension;
}

std::string suggested_set_name(const std::string& version_text, std::time_t when) {
    return "Varlo-" + version_in_name(version_text) + "-" + local_stamp(when, "%Y%m%d") +
           kSetExtension;
}

namespace {

// The kept sets of one controller, oldest first.
std::vector<KeptSet> sets_of_controller(const std::vector<KeptSet>& kept, const SetSource& source) {
    std::vector<KeptSet> sets;
    std::copy_if(kept.begin(), kept.end(), std::back_inserter(sets),
                 [&](const KeptSet& k) { return k.readable && k.source == source; });
    return sets;
}

// Removes the oldest sets of the controller beyond the number kept. A set that cannot be removed
// stays; it costs room, nothing else.
void prune_kept_sets(const std::string& directory, const SetSource& source) {
    const std::vector<KeptSet> sets = sets_of_controller(list_kept_sets(directory), source);
    for (std::size_t i = 0; i + kKeptSetsPerController < sets.size(); ++i) {
        static_cast<void>(remove_file(sets[i].path));
    }
}

}  // namespace

bool keep_read_set(const ProgramState& state, std::string& error) {
    if (state.sets_directory.empty()) {
        return true;
    }
    if (!make_directories(state.sets_directory, error)) {
        return false;
    }
    const std::string& text = state.last_read_set;
    const auto read = parse_param_set(text);
    const ParamSet* read_set = std::get_if<ParamSet>(&read);
    if (read_set != nullptr) {
        // Every Read of an unchanged controller would pile up copies of one set.
        const std::vector<KeptSet> same =
            sets_of_controller(list_kept_sets(state.sets_directory), read_set->source);
        if (!same.empty() && same.back().set == *read_set) {
            return true;
        }
    }
    std::string name = kept_set_name(state.identity.version_text, std::time(nullptr));
    const std::string stem = name.substr(0, name.size() - std::strlen(kSetExtension));
    for (int n = 2; n <= kSameSecondNames; ++n) {
        const std::string path = state.sets_directory + "/" + name;
        const FileError created = create_new_file(path, text, NewFileAccess::OwnerOnly);
        if (created.ok()) {
            if (read_set != nullptr) {
                prune_kept_sets(state.sets_directory, read_set->source);
            }
            return true;
        }
        // The name is a plain file name, so only the system can refuse it.
        error = path + ": " + created.message;
        if (created.kind != FileErrorKind::NameTaken) {
            return false;
        }
        name = stem + (n < 10 ? "_0" : "_") + std::to_string(n) + kSetExtension;
    }
    return false;
}

std::vector<KeptSet> list_kept_sets(const std::string& directory) {
    std::vector<KeptSet> sets;
    for (const std::string& name : list_directory(directory).names) {
        if (name.empty() || name[0] == '.' || !name.ends_with(kSetExtension)) {
            continue;
        }
        const std::string separator = directory.ends_with('/') ? "" : "/";
        KeptSet kept{directory + separator + name, name, false, {}, {}, {}};
        const auto parsed = read_param_set_file(kept.path).result;
        if (const ParamSet* set = std::get_if<ParamSet>(&parsed)) {
            kept.readable = true;
            kept.source = set->source;
            kept.set = *set;
        } else {
            kept.refusal = std::get<SetRefusal>(parsed).text();
        }
        sets.push_back(std::move(kept));
    }
    std::sort(sets.begin(), sets.end(),
              [](const KeptSet& a, const KeptSet& b) { return a.name < b.name; });
    return sets;
}

void read_and_keep_set(ProgramState& state, DialogWindow& main_window) {
    bool read = false;
    run_with_cell_progress(state, main_window,
                           [&] { read = read_parameter_values(state, main_window); });
    if (!read) {
        return;
    }
    state.last_read_set = param_set_json(param_set_from_form(state, main_window));
    // A set that cannot be kept must not fail the Read; the status detail tells it.
    state.keep_error.clear();
    state.last_read_set_kept = keep_read_set(state, state.keep_error);
}

bool keep_current_set_first(ProgramState& state, DialogWindow& main_window) {
    if (state.last_read_set.empty() || state.last_read_set_kept) {
        return true;
    }
    state.keep_error.clear();
    state.last_read_set_kept = keep_read_set(state, state.keep_error);
    if (state.last_read_set_kept) {
        return true;
    }
    const MessageResult answer = state.desktop.message_box(
        &main_window, filled_text(kSetNotKeptGoOn, {{"reason", state.keep_error}}),
        kSetNotKeptCaption.str(), MessageButtons::OkCancel);
    if (answer == MessageResult::Cancel) {
        record_failure(state, Failure::NotSaved);
        return false;
    }
    return true;
}

void write_keeping_set(ProgramState& state, DialogWindow& main_window) {
    if (!keep_current_set_first(state, main_window)) {
        return;
    }
    run_with_cell_progress(state, main_window, [&] { write_parameters(state, main_window); });
    if (!state.outcome.failed()) {
        state.last_read_set = param_set_json(param_set_from_form(state, main_window));
        state.last_read_set_kept = false;
    }
}

void update_keeping_set(ProgramState& state, DialogWindow& main_window) {
    if (keep_current_set_first(state, main_window)) {
        run_update_in_window(state, main_window);
    }
}

}  // namespace vl
