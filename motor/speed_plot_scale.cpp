// Round axis ranges for the speed plot.

#include "motor/speed_plot_scale.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// The axes show at least this much before the points need more: the first windows of a run
// then do not fill the plot from edge to edge.
constexpr double kShortestTimeSpan = 10.0;
constexpr double kLowestSpeedSpan = 100.0;
// Room above the highest point, so that it does not sit on the frame.
constexpr double kHeadroom = 1.1;
// Marks on an axis at most: more crowd the labels in a small plot.
constexpr int kMarksPerAxis = 5;
// Lets a quotient that is a round number but for rounding (0.3 / 3) count as that number.
constexpr double kRoundingSlack = 1e-9;
// An axis spans more than nothing, so that it has a step even without points or least span.
constexpr double kLeastSpan = 1e-9;

// The smallest of 1, 2, 5 times a power of ten that is at least `step` (above 0).
double round_step(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= step * (1.0 - kRoundingSlack)) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

}  // namespace

AxisScale fit_axis(double highest, double shortest, int marks) {
    const double span = std::max({highest, shortest, kLeastSpan});
    const double step = round_step(span / std::max(marks, 1));
    return {std::ceil(span / step - kRoundingSlack) * step, step};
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

}  // namespace vl
