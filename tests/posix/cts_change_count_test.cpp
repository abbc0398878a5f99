// The CTS change count of a real port, through the modem shim: the driver's counter with the
// level read between two counter reads that agree, and no count where the driver keeps none.
// Runs with the shim in LD_PRELOAD (set by CTest).

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <linux/serial.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <deque>

#include "posix/posix_serial_device.h"
#include "tests/posix/pty_port.h"
#include "tests/posix/shim/modem_shim.h"
#include "tests/posix/shim/shimmed_pty.h"

namespace vl::posix {
namespace {

// A driver that counts: each counter read takes the next count of the script (the last one
// stays), and the status read shows the CTS level.
struct CountingDriver {
    static int handle(void* ctx, unsigned long request, void* arg) {
        auto& driver = *static_cast<CountingDriver*>(ctx);
        switch (request) {
            case TIOCGICOUNT: {
                ++driver.counter_reads;
                if (driver.counts.empty()) {
                    errno = EINVAL;  // what a driver without counters answers
                    return -1;
                }
                serial_icounter_struct counters{};
                counters.cts = driver.counts.front();
                counters.dsr = 99;
                if (driver.counts.size() > 1) {
                    driver.counts.pop_front();
                }
                *static_cast<serial_icounter_struct*>(arg) = counters;
                return 0;
            }
            case TIOCMGET:
                *static_cast<int*>(arg) = driver.cts_on ? TIOCM_CTS : 0;
                return 0;
            default:
                return 0;
        }
    }

    std::deque<int> counts;
    bool cts_on = false;
    int counter_reads = 0;
};

class CountingPty : public ShimmedPtyTest {
  protected:
    void SetUp() override {
        serve_lines(&CountingDriver::handle, &driver);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(device.open("COM3"));
    }

    CountingDriver driver;
};

TEST_F(CountingPty, CountWithTheLevelBetweenTwoAgreeingReads) {
    struct Case {
        const char* name;
        std::deque<int> counts;
        bool cts_on;
        bool available;
        CtsChangeCount expected;
        int counter_reads;
    };
    const Case cases[] = {
        {"steady", {7}, true, true, {7, true}, 2},
        // A change between the first two reads: the level is read again with the next pair.
        {"changing once", {7, 8}, false, true, {8, false}, 3},
        // Changing on every read: after eight tries the port counts as one without counters.
        {"never steady", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, false, {}, 9},
        {"no counters", {}, true, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.counts = c.counts;
        driver.cts_on = c.cts_on;
        driver.counter_reads = 0;
        CtsChangeCount count;
        ASSERT_EQ(device.get_cts_change_count(count), c.available);
        EXPECT_EQ(driver.counter_reads, c.counter_reads);
        if (c.available) {
            EXPECT_EQ(count.changes, c.expected.changes);
            EXPECT_EQ(count.cts_on, c.expected.cts_on);
        }
    }
}

TEST_F(CountingPty, PlainPtyAndClosedPortHaveNoCount) {
    test::PtyOnCom3 bare;
    PosixSerialDevice bare_device(bare.directory.path());
    ASSERT_TRUE(bare_device.open("COM3"));
    CtsChangeCount count;
    EXPECT_FALSE(bare_device.get_cts_change_count(count));

    driver.counts = {5};
    device.close();
    EXPECT_FALSE(device.get_cts_change_count(count));
    EXPECT_EQ(driver.counter_reads, 0);
}

}  // namespace
}  // namespace vl::posix
