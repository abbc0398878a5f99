// The speed plot's axes, as every front end draws them: from 0 to a round number in round
// steps, never shorter than the least span; speeds with room above the highest point.

#include "motor/speed_plot_scale.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(PlotScale, AxesRunToARoundNumberInStepsOfOneTwoOrFive) {
    struct Case {
        double highest;
        double shortest;
        double top;
        double step;
    };
    const Case cases[] = {
        {0.0, 10.0, 10.0, 2.0},    // nothing yet: the least span
        {7.0, 10.0, 10.0, 2.0},    // inside the least span
        {10.0, 10.0, 10.0, 2.0},   // exactly on a mark
        {11.0, 10.0, 15.0, 5.0},   // just past it: the next step size
        {37.0, 10.0, 40.0, 10.0},  //
        {1234.0, 100.0, 1500.0, 500.0}, {9999.0, 100.0, 10000.0, 2000.0},
        {0.3, 0.1, 0.3, 0.1},  // below one
    };
    for (const Case& c : cases) {
        const AxisScale axis = fit_axis(c.highest, c.shortest, 5);
        EXPECT_DOUBLE_EQ(axis.top, c.top) << c.highest;
        EXPECT_DOUBLE_EQ(axis.step, c.step) << c.highest;
        EXPECT_GE(axis.top, c.highest);
        EXPECT_LE(axis.top / axis.step, 5.0 + 1e-9) << c.highest;
    }
}

TEST(PlotScale, SpeedsGetHeadroomAndTimeEndsOnTheNextWholeSecond) {
    PlotData plot;
    plot.curves = {{"Motor", {{0.5, 1000.0}, {12.2, 4000.0}}}, {"Prop", {{12.2, 900.0}}}};
    const PlotScale scale = fit_plot(plot);
    EXPECT_DOUBLE_EQ(scale.x.top, 15.0);    // 13 s, in steps of 5
    EXPECT_DOUBLE_EQ(scale.y.top, 5000.0);  // 4400 with the headroom
    const PlotScale empty = fit_plot(PlotData{});
    EXPECT_DOUBLE_EQ(empty.x.top, 10.0);
    EXPECT_DOUBLE_EQ(empty.y.top, 100.0);
}

}  // namespace
}  // namespace vl
