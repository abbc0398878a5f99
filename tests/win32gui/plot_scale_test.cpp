// The plot control's points mapped into the drawing area with y growing downwards (the axes
// themselves are the speed plot's, tested with it).

#include "win32gui/plot_scale.h"

#include <gtest/gtest.h>

namespace vl::win32gui {
namespace {

TEST(PlotScale, PointsMapIntoTheBoxAndStayInsideIt) {
    const PlotScale scale{{10.0, 2.0}, {100.0, 20.0}};
    const PixelBox box{40, 20, 240, 120};
    EXPECT_EQ(to_pixels({0.0, 0.0}, scale, box), (PixelPoint{40, 120}));
    EXPECT_EQ(to_pixels({10.0, 100.0}, scale, box), (PixelPoint{240, 20}));
    EXPECT_EQ(to_pixels({5.0, 25.0}, scale, box), (PixelPoint{140, 95}));
    EXPECT_EQ(to_pixels({-3.0, 500.0}, scale, box), (PixelPoint{40, 20}));  // held at the edges
}

}  // namespace
}  // namespace vl::win32gui
