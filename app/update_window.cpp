#include "app/update_window.h"

#include "update/update_procedure.h"

namespace vl {
namespace {

// Shows each percentage in the window's bar at once, and passes it on to whoever listened
// before.
class ProgressBarFeed : public UpdateProgressObserver {
  public:
    ProgressBarFeed(DialogWindow& window, UpdateProgressObserver* next)
        : window_(window), next_(next) {}

    void update_progress(int percent, uint32_t page) override {
        window_.set_progress(percent);
        window_.repaint();
        if (next_ != nullptr) {
            next_->update_progress(percent, page);
        }
    }

    UpdateProgressObserver* next() const { return next_; }

  private:
    DialogWindow& window_;
    UpdateProgressObserver* next_;
};

constexpr int kAllDone = 100;

}  // namespace

void run_update_in_window(ProgramState& state, DialogWindow& main_window) {
    ProgressBarFeed feed(main_window, state.observers.update);
    state.observers.update = &feed;
    run_firmware_update(state, main_window);
    state.observers.update = feed.next();
    // A bar that ends at the real end: full once the last page is programmed (also for an update
    // too quick to show a percentage), gone when the update failed or never began.
    const bool programmed = !state.outcome.failed() && !state.outcome.pages_programmed.empty();
    main_window.set_progress(programmed ? std::optional<int>(kAllDone) : std::nullopt);
    main_window.repaint();
}

}  // namespace vl
