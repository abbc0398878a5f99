#pragma once
// What a screen reader learns of the windows beyond what Qt's widgets tell by themselves.
//
// The program keeps the exclusivity of its radio buttons itself, and Qt reports a radio button
// without auto-exclusivity as a check box; a button group would take over their arrow keys. The
// interface installed here reports them as radio buttons with their checked state, and its
// toggle action clicks them as the user does, so the program still decides what gets checked.

namespace vl::gui {

// Installs the accessible interface of the radio buttons (once; later calls do nothing).
void install_accessibility();

}  // namespace vl::gui
