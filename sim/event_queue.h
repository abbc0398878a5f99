#pragma once
// Things that happen later by themselves: a UART byte reaching the other end of the wire, a
// reply the firmware sends after its turnaround. Run in time order whenever the host acts.

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

namespace vl::sim {

class EventQueue {
  public:
    using Action = std::function<void(uint64_t at_ns)>;

    void schedule(uint64_t at_ns, Action action);
    // Runs every event due at or before t_ns, earliest first (same time: in scheduling order).
    // Events scheduled by a running event are run too when they fall due.
    void run_until(uint64_t t_ns);
    std::optional<uint64_t> next_time() const;
    bool empty() const { return queue_.empty(); }

  private:
    struct Entry {
        uint64_t at_ns;
        uint64_t sequence;
        Action action;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.at_ns != b.at_ns ? a.at_ns > b.at_ns : a.sequence > b.sequence;
        }
    };
    std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
    uint64_t next_sequence_ = 0;
};

}  // namespace vl::sim
