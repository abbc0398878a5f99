#pragma once
// The speed plot's axes, as every window draws them: each from 0 to a round number, with round
// steps between its marks, time as it stands and speeds with room above the highest point.
// Plain arithmetic, so that each front end only draws what it is given and all of them agree.

#include "platform/plot.h"

namespace vl {

struct AxisScale {
    double top = 1.0;   // the axis runs from 0 to here
    double step = 1.0;  // between two marks
};

// An axis from 0 that holds `highest` with at most `marks` steps of 1, 2 or 5 times a power of
// ten, and spans at least `shortest` (the first windows of a run do not fill the plot at once).
AxisScale fit_axis(double highest, double shortest, int marks);

// The two axes of a plot: time up to the next whole second, speeds with headroom.
struct PlotScale {
    AxisScale x;
    AxisScale y;
};
PlotScale fit_plot(const PlotData& plot);

}  // namespace vl
