// The CTS change count of a real port, from the counters that the driver keeps of its modem
// line interrupts.

#include <linux/serial.h>
#include <sys/ioctl.h>

#include "posix/posix_serial_device.h"

namespace vl::posix {
namespace {

// A pulse train fast enough to change CTS between the two counter reads every time would
// otherwise hold the call for ever; after this many tries the port counts as one without
// counters, and the caller samples the line instead.
constexpr int kCoherentReadTries = 8;

bool read_cts_counter(int fd, uint32_t& changes) {
    serial_icounter_struct counters{};
    if (::ioctl(fd, TIOCGICOUNT, &counters) != 0) {
        return false;
    }
    changes = static_cast<uint32_t>(counters.cts);
    return true;
}

}  // namespace

bool PosixSerialDevice::get_cts_change_count(CtsChangeCount& count) {
    if (fd_ < 0) {
        return false;
    }
    uint32_t before = 0;
    if (!read_cts_counter(fd_, before)) {
        return false;
    }
    for (int attempt = 0; attempt < kCoherentReadTries; ++attempt) {
        int lines = 0;
        uint32_t after = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) != 0 || !read_cts_counter(fd_, after)) {
            return false;
        }
        // The level belongs to the count only when no change came between the two reads.
        if (after == before) {
            count.changes = after;
            count.cts_on = (lines & TIOCM_CTS) != 0;
            return true;
        }
        before = after;
    }
    return false;
}

}  // namespace vl::posix
