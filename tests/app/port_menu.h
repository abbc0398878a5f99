#pragma once
// The Port menu items that carry a check mark, for the shell and port-choice tests.

#include <vector>

#include "platform/dialog_window.h"
#include "resources/ids.h"

namespace vl::test {

inline std::vector<int> checked_ports(const DialogWindow& window) {
    std::vector<int> checked;
    for (int command = ids::kMenuCom1; command <= ids::kMenuCom8; ++command) {
        if (window.is_menu_checked(command)) {
            checked.push_back(command);
        }
    }
    return checked;
}

}  // namespace vl::test
