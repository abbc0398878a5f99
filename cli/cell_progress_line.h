#pragma once
// The cells of a long Read or Write on the command line's progress line, from when the window
// would show its bar (cell_progress_wanted): a bar that redraws itself on a terminal or with
// --progress, else a line at every tenth.

#include <ostream>

#include "core/command_observers.h"
#include "platform/tick_clock.h"

namespace vl::cli {

class CellProgressLine : public CellProgressObserver {
  public:
    CellProgressLine(std::ostream& err, TickClock& clock, bool bar, bool quiet)
        : err_(err), clock_(clock), bar_(bar), quiet_(quiet) {}
    ~CellProgressLine() override;
    CellProgressLine(const CellProgressLine&) = delete;
    CellProgressLine& operator=(const CellProgressLine&) = delete;

    void cells_done(int done, int total) override;

  private:
    static constexpr int kBarWidth = 40;

    void end_job();

    std::ostream& err_;
    TickClock& clock_;
    bool bar_;
    bool quiet_;
    bool timing_ = false;
    uint32_t first_tick_ = 0;
    bool shown_ = false;
    bool drawn_ = false;
    int last_tenth_ = -1;
    int last_done_ = 0;
};

}  // namespace vl::cli
