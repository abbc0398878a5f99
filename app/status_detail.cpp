#include "app/status_detail.h"

#include "controller/controller_identity.h"
#include "core/filled_text.h"

namespace vl {
namespace {

using namespace status_detail;

std::string port_part(const ProgramState& state) {
    if (!state.port.serial_chosen) {
        return std::string(kNoPort);
    }
    const std::string& port = state.port.label;
    if (state.simulated) {
        return filled_text(kPortSimulated, {{"port", port}});
    }
    const std::string device =
        state.port_inventory != nullptr ? state.port_inventory->device_path_for(port) : "";
    return device.empty() ? filled_text(kPort, {{"port", port}})
                          : filled_text(kPortDevice, {{"port", port}, {"device", device}});
}

// What the form shows, when it is not the controller's values as read last.
std::string form_part(const ProgramState& state) {
    if (!state.loaded_set_name.empty()) {
        return filled_text(kSetLoaded, {{"name", state.loaded_set_name}});
    }
    // Values were read once, but no longer count (after an update, or a refused identity): the
    // form still shows them, and Write refuses until the next Read.
    if (!state.last_read_set.empty() && !values_read(state.identity.version_word)) {
        return std::string(kValuesStale);
    }
    return {};
}

// Why the controller's set read last is not among the kept sets, when keeping it failed.
std::string kept_part(const ProgramState& state) {
    if (state.last_read_set.empty() || state.last_read_set_kept || state.keep_error.empty()) {
        return {};
    }
    return filled_text(kSetNotKept, {{"reason", state.keep_error}});
}

}  // namespace

std::string status_detail_text(const ProgramState& state) {
    std::string text = port_part(state);
    for (const std::string& part : {form_part(state), kept_part(state)}) {
        if (!part.empty()) {
            text += kSeparator;
            text += part;
        }
    }
    return text;
}

void show_status_detail(const ProgramState& state, DialogWindow& main_window) {
    main_window.set_status_detail(status_detail_text(state));
}

}  // namespace vl
