// Round axis ranges and the mapping of points into the plot's drawing area.

#include "win32gui/plot_scale.h"

#include <algorithm>
#include <cmath>

namespace vl::win32gui {
namespace {

// The axes show at least this much before the points need more, as the other windows do.
constexpr double kShortestTimeSpan = 10.0;
constexpr double kLowestSpeedSpan = 100.0;
// Room above the highest point, so that it does not sit on the frame.
constexpr double kHeadroom = 1.1;
// Marks on an axis at most: more crowd the labels in a small control.
constexpr int kMarksPerAxis = 5;

// The smallest of 1, 2, 5 times a power of ten that is at least `step`.
double round_step(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= step * (1.0 - 1e-9)) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

int clamp_to(double value, int low, int high) {
    return static_cast<int>(std::lround(std::clamp(value, double(low), double(high))));
}

}  // namespace

AxisScale fit_axis(double highest, double shortest, int marks) {
    const double span = std::max({highest, shortest, 1e-9});
    const double step = round_step(span / std::max(marks, 1));
    return {std::ceil(span / step - 1e-9) * step, step};
}

PlotScale fit_plot(const PlotData& plot) {
    double last_x = 0.0;
    double highest_y = 0.0;
    for (const PlotCurve& curve : plot.curves) {
        for (const PlotPoint& point : curve.points) {
            last_x = std::max(last_x, point.x);
            highest_y = std::max(highest_y, point.y);
        }
    }
    return {fit_axis(std::ceil(last_x), kShortestTimeSpan, kMarksPerAxis),
            fit_axis(highest_y * kHeadroom, kLowestSpeedSpan, kMarksPerAxis)};
}

PixelPoint to_pixels(const PlotPoint& point, const PlotScale& scale, const PixelBox& box) {
    const double width = box.right - box.left;
    const double height = box.bottom - box.top;
    const double x = box.left + point.x / scale.x.top * width;
    const double y = box.bottom - point.y / scale.y.top * height;
    return {clamp_to(x, box.left, box.right), clamp_to(y, box.top, box.bottom)};
}

}  // namespace vl::win32gui
