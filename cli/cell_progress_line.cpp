#include "cli/cell_progress_line.h"

#include <string>

#include "app/cell_progress.h"
#include "core/filled_text.h"
#include "resources/texts.h"

namespace vl::cli {

CellProgressLine::~CellProgressLine() {
    end_job();
}

void CellProgressLine::end_job() {
    if (drawn_) {
        err_ << '\n';
    }
    timing_ = false;
    shown_ = false;
    drawn_ = false;
    last_tenth_ = -1;
}

void CellProgressLine::cells_done(int done, int total) {
    if (quiet_ || total <= 0) {
        return;
    }
    // A count that starts again is the next job of the command (the Write after its Read).
    if (done <= last_done_) {
        end_job();
    }
    last_done_ = done;
    // Timed from the first cell, as in the window.
    const uint32_t now = clock_.tick_ms();
    if (!timing_) {
        timing_ = true;
        first_tick_ = now;
    } else if (!shown_) {
        shown_ = cell_progress_wanted(now - first_tick_, done, total);
    }
    if (!shown_) {
        return;
    }
    const std::string count =
        filled_text(text(TextId::CliCellsDone),
                    {{"done", std::to_string(done)}, {"total", std::to_string(total)}});
    if (bar_) {
        const int filled = done * kBarWidth / total;
        err_ << '\r' << '[' << std::string(filled, '#') << std::string(kBarWidth - filled, ' ')
             << "] " << count << std::flush;
        drawn_ = true;
    } else if (const int tenth = done * 10 / total; tenth != last_tenth_) {
        last_tenth_ = tenth;
        err_ << count << '\n';
    }
}

}  // namespace vl::cli
