#include "app/cell_progress.h"

#include <optional>

namespace vl {
namespace {

constexpr int kAllPercent = 100;

class CellProgressBar : public CellProgressObserver {
  public:
    CellProgressBar(ProgramState& state, DialogWindow& window)
        : state_(state), window_(window), next_(state.observers.cells) {}

    void cells_done(int done, int total) override {
        // Timed from the first cell: the connect before it has its own status texts.
        const uint32_t now = state_.clock.tick_ms();
        if (!first_tick_) {
            first_tick_ = now;
        } else if (!shown_) {
            shown_ = cell_progress_wanted(now - *first_tick_, done, total);
        }
        if (shown_ && total > 0) {
            window_.set_progress(done * kAllPercent / total);
            window_.repaint();
        }
        if (next_ != nullptr) {
            next_->cells_done(done, total);
        }
    }

    bool shown() const { return shown_; }
    CellProgressObserver* next() const { return next_; }

  private:
    ProgramState& state_;
    DialogWindow& window_;
    CellProgressObserver* next_;
    std::optional<uint32_t> first_tick_;
    bool shown_ = false;
};

}  // namespace

bool cell_progress_wanted(uint32_t elapsed_ms, int done, int total) {
    if (elapsed_ms < kCellProgressAfterMs || done < 2 || total <= done) {
        return false;
    }
    // The cells after the first at the pace so far.
    const double projected_ms =
        static_cast<double>(elapsed_ms) * (total - 1) / static_cast<double>(done - 1);
    return projected_ms >= kCellProgressJobMs;
}

void run_with_cell_progress(ProgramState& state, DialogWindow& main_window,
                            const std::function<void()>& job) {
    CellProgressBar bar(state, main_window);
    state.observers.cells = &bar;
    job();
    state.observers.cells = bar.next();
    if (bar.shown()) {
        main_window.set_progress(std::nullopt);
        main_window.repaint();
    }
}

}  // namespace vl
