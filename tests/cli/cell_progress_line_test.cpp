// The command line's progress line of a long Read or Write: silent for the first second of
// cells, then a line at every tenth, or a bar that redraws itself; silent for a job that ends
// within a few seconds.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cell_progress_line.h"
#include "tests/support/still_clock.h"

namespace vl::cli {
namespace {

// 30 cells, 200 ms each, told to a progress line of the given form.
std::string shown_for(bool bar, bool quiet) {
    std::ostringstream err;
    test::StillClock clock;
    {
        CellProgressLine line(err, clock, bar, quiet);
        for (int done = 1; done <= 30; ++done) {
            line.cells_done(done, 30);
            clock.now += 200;
        }
    }
    return err.str();
}

TEST(CellProgressLine, StartsAfterASecondOfCellsAsLinesOrABar) {
    EXPECT_EQ(shown_for(false, false),
              "6 of 30 cells\n9 of 30 cells\n12 of 30 cells\n15 of 30 cells\n18 of 30 cells\n"
              "21 of 30 cells\n24 of 30 cells\n27 of 30 cells\n30 of 30 cells\n");
    const std::string bar = shown_for(true, false);
    EXPECT_EQ(bar.substr(0, 2), "\r[");
    EXPECT_EQ(bar.find("] 5 of 30"), std::string::npos) << "nothing in the first second";
    EXPECT_NE(bar.find("] 6 of 30"), std::string::npos) << bar;
    EXPECT_NE(bar.find("\r[" + std::string(40, '#') + "] 30 of 30 cells\n"), std::string::npos)
        << bar;
    EXPECT_EQ(shown_for(true, true), "");
    EXPECT_EQ(shown_for(false, true), "");
}

TEST(CellProgressLine, QuickJobShowsNothing) {
    std::ostringstream err;
    test::StillClock clock;
    CellProgressLine line(err, clock, false, false);
    for (int done = 1; done <= 22; ++done) {
        line.cells_done(done, 22);
        clock.now += 60;  // 1.3 s for all of them
    }
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace vl::cli
