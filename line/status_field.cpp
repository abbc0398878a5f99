#include "line/status_field.h"

#include "resources/ids.h"

namespace vl {
namespace {

DialogWindow* status_window(ProgramState& state) {
    DialogWindow* window = state.current_window;
    return window != nullptr && window->has_item(ids::kStatusField) ? window : nullptr;
}

}  // namespace

void set_status_text(ProgramState& state, std::string_view text) {
    if (DialogWindow* window = status_window(state)) {
        window->set_item_text(ids::kStatusField, text);
    }
}

void set_status_enabled(ProgramState& state, bool enabled) {
    if (DialogWindow* window = status_window(state)) {
        window->set_enabled(ids::kStatusField, enabled);
    }
}

void repaint_current_window(ProgramState& state) {
    if (state.current_window != nullptr) {
        state.current_window->repaint();
    }
}

}  // namespace vl
