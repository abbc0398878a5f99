#include "app/error_box.h"

#include <string>

#include "line/serial_port.h"
#include "resources/ids.h"

namespace vl {

void show_last_error(ProgramState& state) {
    DialogWindow* window = state.main_window;
    if (window != nullptr) {
        window->set_enabled(ids::kStatusField, true);
        window->repaint();
        window->set_item_text(ids::kStatusField, " ");
    }
    show_status_line(state, " ");
    state.desktop.message_box(window, state.last_error_text, std::string(kLastErrorCaption),
                              MessageButtons::Ok);
    if (window != nullptr) {
        window->set_enabled(ids::kStatusField, false);
        window->repaint();
    }
}

}  // namespace vl
