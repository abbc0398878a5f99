#pragma once
// What a plot control shows (a control of kind Plot in a template): curves of points over one
// x axis, the axis titles, and the newest values in words for a screen reader. Plain data: the
// subsystem that fills it knows nothing of how a window draws it.

#include <string>
#include <vector>

namespace vl {

struct PlotPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const PlotPoint&) const = default;
};

struct PlotCurve {
    std::string name;  // shown in the legend
    std::vector<PlotPoint> points;
    bool operator==(const PlotCurve&) const = default;
};

struct PlotData {
    std::string x_title;
    std::string y_title;
    std::vector<PlotCurve> curves;  // the first one is drawn most prominently
    // The newest values as a sentence, for a screen reader; the window tells it as the plot's
    // description whenever it changes.
    std::string summary;
    bool operator==(const PlotData&) const = default;
};

}  // namespace vl
