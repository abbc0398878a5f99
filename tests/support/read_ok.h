#pragma once
// Read in the main window, checked to have succeeded: no box, and "OK" in the StatusField.

#include <gtest/gtest.h>

#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "resources/ids.h"

namespace vl::test {

inline void read_ok(headless::HeadlessForm& main_form, const headless::ScriptedDesktop& desktop) {
    main_form.click(ids::kReadButton);
    ASSERT_TRUE(desktop.messages().empty()) << desktop.messages().front().text;
    ASSERT_EQ(main_form.item_text(ids::kStatusField), "OK");
}

}  // namespace vl::test
