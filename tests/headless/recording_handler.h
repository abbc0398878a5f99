#pragma once
// A DialogHandler for tests: records the commands it receives and runs optional reactions.

#include <functional>
#include <vector>

#include "platform/dialog_window.h"

namespace vl::headless::testing {

class RecordingHandler : public DialogHandler {
  public:
    std::function<void(DialogWindow&)> init;
    std::function<void(DialogWindow&, int)> command;
    std::vector<int> commands;
    int init_count = 0;

    void on_init(DialogWindow& window) override {
        ++init_count;
        if (init) {
            init(window);
        }
    }
    void on_command(DialogWindow& window, int id) override {
        commands.push_back(id);
        if (command) {
            command(window, id);
        }
    }
};

}  // namespace vl::headless::testing
