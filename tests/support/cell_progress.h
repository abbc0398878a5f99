#pragma once
// A progress observer of Read and Write that keeps what it was told, one pair a call.

#include <utility>
#include <vector>

#include "core/command_observers.h"

namespace vl::test {

struct CellProgressTold : CellProgressObserver {
    void cells_done(int done, int total) override { told.push_back({done, total}); }
    std::vector<std::pair<int, int>> told;
};

}  // namespace vl::test
