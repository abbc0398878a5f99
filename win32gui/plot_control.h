#pragma once
// The plot control of the templates (kind Plot): curves over time painted with GDI in the
// system's colours, so that a high-contrast theme stays readable. Its window text, which a
// screen reader announces as its name, is the plot's summary of the newest values.

#include <windows.h>

#include "platform/plot.h"

namespace vl::win32gui {

// Registers the control's window class once for the process; dialogs call it before they are
// built from a template that may hold a plot.
void register_plot_class();
// Shows the plot in the control, replacing what it showed, and tells a screen reader when the
// summary has changed.
void show_plot(HWND control, const PlotData& plot);
// What the control shows, nullptr for a window that is no plot control (for tests).
const PlotData* shown_plot(HWND control);

}  // namespace vl::win32gui
