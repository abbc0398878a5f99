// The mapping of points into the plot's drawing area.

#include "win32gui/plot_scale.h"

#include <algorithm>
#include <cmath>

namespace vl::win32gui {
namespace {

// Maps a curve point linearly into a pixel box, clamping to the box's edges before rounding to
// whole pixels.
int clamp_to(double value, int low, int high) {
    return static_cast<int>(std::lround(std::clamp(value, double(low), double(high))));
}

}  // namespace

PixelPoint to_pixels(const PlotPoint& point, const PlotScale& scale, const PixelBox& box) {
    const double width = box.right - box.left;
    const double height = box.bottom - box.top;
    // With a top of 100 and a box from 50 to 250, 25 lands on 100.
    const double x = box.left + point.x / scale.x.top * width;
    const double y = box.bottom - point.y / scale.y.top * height;
    return {clamp_to(x, box.left, box.right), clamp_to(y, box.top, box.bottom)};
}

}  // namespace vl::win32gui
