/*
 * Passes modem status and CTS change counts through while remembering the latest of each; once
 * quiet, it answers with the remembered level and count.
 */
#include "cli/quieting_port.h"

namespace vl::cli {

bool QuietingPort::get_modem_status(uint32_t& status) {
    if (!inner().get_modem_status(status)) {
        return false;
    }
    if (!quiet_) {
        held_cts_on_ = (status & kModemCtsOn) != 0;
        held_cts_known_ = true;
        return true;
    }
    // The line keeps the level it had when the pulses were quietened.
    status = held_cts_known_ && held_cts_on_ ? (status | kModemCtsOn) : (status & ~kModemCtsOn);
    return true;
}

bool QuietingPort::get_cts_change_count(CtsChangeCount& count) {
    // If no count was known when quieting began, the real port is asked until one succeeds, and
    // that count is then held.
    if (quiet_ && held_count_known_) {
        count = held_count_;
        return true;
    }
    if (!inner().get_cts_change_count(count)) {
        return false;
    }
    held_count_ = count;
    held_count_known_ = true;
    return true;
}

}  // namespace vl::cli
