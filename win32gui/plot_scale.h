#pragma once
// Where the plot control puts its curves: each axis from 0 to a round number, with round steps
// between its marks, and the points mapped into the drawing area. Plain arithmetic, so that it
// is tested on every system.

#include <vector>

#include "platform/plot.h"

namespace vl::win32gui {

struct AxisScale {
    double top = 1.0;   // the axis runs from 0 to here
    double step = 1.0;  // between two marks
};

// An axis from 0 that holds `highest` with at most `marks` steps of 1, 2 or 5 times a power of
// ten, and spans at least `shortest` (the first windows of a run do not fill the plot at once).
AxisScale fit_axis(double highest, double shortest, int marks);

// The two axes of a plot: time as it stands, speeds with room above the highest point.
struct PlotScale {
    AxisScale x;
    AxisScale y;
};
PlotScale fit_plot(const PlotData& plot);

// A drawing area in pixels, y growing downwards as on the screen.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};
// The point's place in the box; values outside the scale are held at its edges.
PixelPoint to_pixels(const PlotPoint& point, const PlotScale& scale, const PixelBox& box);

}  // namespace vl::win32gui
