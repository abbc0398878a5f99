#pragma once
// A named line with a level that tells its listeners when the level changes, the way the pins
// of the adapter and the controller are joined.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vl::sim {

class Signal {
  public:
    using Listener = std::function<void(bool level)>;

    explicit Signal(std::string name, bool level = false) : name_(std::move(name)), level_(level) {}

    const std::string& name() const { return name_; }
    bool level() const { return level_; }
    // Listeners hear only real changes, in the order they were added.
    void set(bool level) {
        if (level == level_) {
            return;
        }
        level_ = level;
        for (const auto& listener : listeners_) {
            listener(level);
        }
    }
    void on_change(Listener listener) { listeners_.push_back(std::move(listener)); }

  private:
    std::string name_;
    bool level_;
    std::vector<Listener> listeners_;
};

}  // namespace vl::sim
