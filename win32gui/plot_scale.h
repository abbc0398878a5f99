#pragma once
// Where the plot control puts its curves: the points mapped into the drawing area on the speed
// plot's round axes. Plain arithmetic, so that it is tested on every system.

#include "motor/speed_plot_scale.h"
#include "platform/plot.h"

namespace vl::win32gui {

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
