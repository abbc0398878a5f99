/*
 * Runs timed actions from a priority queue ordered by due time, then by sequence number.
 */
#include "sim/event_queue.h"

#include <utility>

namespace vl::sim {

void EventQueue::schedule(uint64_t at_ns, Action action) {
    queue_.push(Entry{at_ns, next_sequence_++, std::move(action)});
}

void EventQueue::run_until(uint64_t t_ns) {
    while (!queue_.empty() && queue_.top().at_ns <= t_ns) {
        // Copied out and popped before the action runs, because the action may call schedule and
        // so change the queue.
        Entry entry = queue_.top();
        queue_.pop();
        entry.action(entry.at_ns);
    }
}

std::optional<uint64_t> EventQueue::next_time() const {
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.top().at_ns;
}

}  // namespace vl::sim
