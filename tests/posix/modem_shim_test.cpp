// The modem-line shim, and through it the backend's modem-line calls: every change is one
// request of its own, the status word maps CTS and DSR, and everything else passes through.
// Runs with the shim in LD_PRELOAD (set by CTest).

#include "tests/posix/shim/modem_shim.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <linux/serial.h>
#include <sys/ioctl.h>

#include <string>
#include <vector>

#include "posix/posix_serial_device.h"
#include "tests/posix/pty_port.h"
#include "tests/posix/shim/shimmed_pty.h"

// The shim comes first in the preload list, ahead of a sanitizer's runtime.
extern "C" const char* __asan_default_options() {
    // The sanitizer's runtime asks this hook for options at start-up. With its link-order check
    // on, it would end the process on finding another library loaded ahead of it.
    return "verify_asan_link_order=0";
}

namespace vl::posix {
namespace {

// Answers like an adapter with the given input lines and records each request.
struct RecordingLines {
    // A handler is a plain function with a context pointer, so this turns ctx back into the
    // object. The ctx registered with it must therefore point to a RecordingLines.
    static int handle(void* ctx, unsigned long request, void* arg) {
        return static_cast<RecordingLines*>(ctx)->answer(request, arg);
    }

    int answer(unsigned long request, void* arg) {
        // The cast alone reads nothing. bits is dereferenced only under the requests that carry an
        // int, because the serial requests carry a serial_struct and the break requests carry no
        // pointer at all.
        const int* bits = static_cast<const int*>(arg);
        switch (request) {
            case TIOCMGET:
                // The call is recorded before the failure check, so a status request that fails is
                // listed as well.
                calls.push_back("get");
                if (fail_status) {
                    // A handler fails the way ioctl does, with errno set and -1 returned.
                    errno = EIO;
                    return -1;
                }
                *static_cast<int*>(arg) = input_lines;
                return 0;
            case TIOCMBIS:
                calls.push_back("raise " + names(*bits));
                return 0;
            case TIOCMBIC:
                calls.push_back("lower " + names(*bits));
                return 0;
            case TIOCMSET:
                calls.push_back("set " + names(*bits));
                return 0;
            case TIOCSBRK:
                calls.push_back("break on");
                return 0;
            case TIOCCBRK:
                calls.push_back("break off");
                return 0;
            case TIOCGSERIAL:
                calls.push_back("get serial");
                *static_cast<serial_struct*>(arg) = serial_struct{};
                return 0;
            case TIOCSSERIAL:
                // TIOCGSERIAL above answers with all flags clear, so the low-latency text appears
                // only when the caller has added the flag itself.
                calls.push_back(
                    (static_cast<const serial_struct*>(arg)->flags & ASYNC_LOW_LATENCY) != 0
                        ? "set serial low latency"
                        : "set serial");
                return 0;
            default:
                // An unexpected request succeeds but still leaves an entry, so a test that
                // compares the whole list fails on it.
                calls.push_back("other");
                return 0;
        }
    }

    // Bits other than DTR and RTS are left out of the text. For example TIOCM_DTR | TIOCM_RTS
    // gives "DTR+RTS", which tells one request for both lines from two requests in a row.
    static std::string names(int bits) {
        std::string text;
        if ((bits & TIOCM_DTR) != 0) {
            text += "DTR";
        }
        if ((bits & TIOCM_RTS) != 0) {
            text += text.empty() ? "RTS" : "+RTS";
        }
        return text;
    }

    std::string calls_text() const {
        std::string text;
        for (const auto& call : calls) {
            text += text.empty() ? call : ", " + call;
        }
        return text;
    }

    int input_lines = 0;
    bool fail_status = false;
    std::vector<std::string> calls;
};

class ShimmedPty : public ShimmedPtyTest {
  protected:
    // The handler is registered before the test body runs, so the requests made by device.open are
    // recorded too. Tests that look only at later requests clear the list after the open.
    void SetUp() override { serve_lines(&RecordingLines::handle, &lines); }

    RecordingLines lines;
};

TEST_F(ShimmedPty, OpenAsksForLowLatency) {
    ASSERT_TRUE(device.open("COM3"));
    // The lines as the open found them, to be put back at the close.
    EXPECT_EQ(lines.calls_text(), "get, get serial, set serial low latency");
}

// The close puts DTR and RTS and the driver's latency back as the open found them, and no break
// stays on.
TEST_F(ShimmedPty, ClosePutsTheLinesBackAsTheOpenFoundThem) {
    // DTR starts raised and RTS lowered. The body then turns both round, so the close has to send
    // a request for each line to bring it back.
    lines.input_lines = TIOCM_DTR;
    ASSERT_TRUE(device.open("COM3"));
    EXPECT_TRUE(device.set_dtr(false));
    EXPECT_TRUE(device.set_rts(true));
    EXPECT_TRUE(device.set_break(true));
    lines.calls.clear();
    device.close();
    // The last entry is the plain "set serial", because the flags the open found were clear and
    // low latency has to go again.
    EXPECT_EQ(lines.calls_text(), "break off, raise DTR, lower RTS, get serial, set serial");
}

// A change made by reading all lines and writing them back would show here as "get" and "set"
// instead of a single raise or lower.
TEST_F(ShimmedPty, EachLineChangeIsOneRequest) {
    ASSERT_TRUE(device.open("COM3"));
    lines.calls.clear();
    EXPECT_TRUE(device.set_dtr(true));
    EXPECT_TRUE(device.set_rts(true));
    EXPECT_TRUE(device.set_dtr(false));
    EXPECT_TRUE(device.set_rts(false));
    EXPECT_TRUE(device.set_break(true));
    EXPECT_TRUE(device.set_break(false));
    EXPECT_EQ(lines.calls_text(),
              "raise DTR, raise RTS, lower DTR, lower RTS, break on, break off");
}

TEST_F(ShimmedPty, StatusWordCarriesCtsAndDsr) {
    ASSERT_TRUE(device.open("COM3"));
    // The last case also sets ring, carrier and DTR, and expects only the CTS and DSR bits in the
    // result.
    const std::vector<std::pair<int, uint32_t>> cases{
        {0, 0},
        {TIOCM_CTS, kModemCtsOn},
        {TIOCM_DSR, kModemDsrOn},
        {TIOCM_CTS | TIOCM_DSR | TIOCM_RNG | TIOCM_CAR | TIOCM_DTR, kModemCtsOn | kModemDsrOn},
    };
    for (const auto& [input, expected] : cases) {
        lines.input_lines = input;
        // The start value has bits set that no case expects, so a call that leaves status alone or
        // only adds bits to it is noticed.
        uint32_t status = 0xFFFF;
        EXPECT_TRUE(device.get_modem_status(status));
        EXPECT_EQ(status, expected) << input;
    }
    lines.fail_status = true;
    // A failed call must leave the caller's value as it was, hence a start value that is easy to
    // recognise.
    uint32_t status = 0x1234;
    EXPECT_FALSE(device.get_modem_status(status)) << "the handler's failure reaches the caller";
    EXPECT_EQ(status, 0x1234U);
}

TEST_F(ShimmedPty, DisableControlsLowerTheLinesWhenSettingsApply) {
    ASSERT_TRUE(device.open("COM3"));
    lines.calls.clear();
    LineSettings link{19200};
    link.dtr_control = ModemLineControl::Disable;
    link.rts_control = ModemLineControl::Disable;
    ASSERT_TRUE(device.set_line_settings(link));
    // The first call lowers both lines in one request. With RTS on Keep the second names DTR
    // alone, and it sends that request although DTR has been lowered before.
    link.rts_control = ModemLineControl::Keep;
    ASSERT_TRUE(device.set_line_settings(link));
    EXPECT_EQ(lines.calls_text(), "lower DTR+RTS, lower DTR");
}

TEST_F(ShimmedPty, OtherRequestsAndOtherTerminalsPassThrough) {
    ASSERT_TRUE(device.open("COM3"));
    ASSERT_TRUE(port.pty.send("abc"));
    // FIONREAD on the registered terminal reaches the driver.
    int pending = 0;
    const int slave = ::open(port.pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    // Bytes cross a pty with some delay, so the count is taken only after poll reports them. "abc"
    // has no line end, so poll would run into its timeout if the terminal were still in
    // line-by-line input mode.
    pollfd arrival{slave, POLLIN, 0};
    ASSERT_EQ(::poll(&arrival, 1, 1000), 1);
    lines.calls.clear();
    // This request must not show in the list, which below holds just the "get" of the status
    // request that follows.
    EXPECT_EQ(::ioctl(slave, FIONREAD, &pending), 0);
    EXPECT_EQ(pending, 3);
    // A second descriptor on the same terminal is served too.
    int bits = 0;
    EXPECT_EQ(::ioctl(slave, TIOCMGET, &bits), 0);
    ::close(slave);
    EXPECT_EQ(lines.calls_text(), "get");

    // An unregistered pty keeps its plain answer.
    test::PtyOnCom3 bare;
    // The open succeeds even though this terminal has no modem lines; only the later modem calls
    // fail.
    PosixSerialDevice bare_device(bare.directory.path());
    ASSERT_TRUE(bare_device.open("COM3"));
    uint32_t status = 0;
    EXPECT_FALSE(bare_device.get_modem_status(status));
    EXPECT_FALSE(bare_device.set_dtr(true));
    EXPECT_EQ(lines.calls_text(), "get");
}

TEST_F(ShimmedPty, UnregisteredTerminalFallsBackToTheDriver) {
    ASSERT_TRUE(device.open("COM3"));
    // The device is already open at this point, so the test shows that a registration counts at
    // each request and not just at the open. Removing it a second time gives -1.
    ASSERT_EQ(unregister_(port.pty.slave_path().c_str()), 0);
    lines.calls.clear();
    uint32_t status = 0;
    EXPECT_FALSE(device.get_modem_status(status));
    EXPECT_FALSE(device.set_rts(true));
    EXPECT_TRUE(lines.calls.empty());
    EXPECT_EQ(unregister_(port.pty.slave_path().c_str()), -1);
}

// Hands every request on to the terminal driver and keeps its answer.
struct PassingOn {
    static int handle(void* ctx, unsigned long request, void* arg) {
        auto* self = static_cast<PassingOn*>(ctx);
        errno = 0;
        const int result = self->pass_on(request, arg);
        // Each entry is 0 for success or the errno of the failure, so one list shows both.
        self->answers.push_back(result == 0 ? 0 : errno);
        return result;
    }
    // handle calls through this pointer without a check, so it must be set before the object is
    // registered.
    VlModemShimPassOn pass_on = nullptr;
    std::vector<int> answers;
};

TEST_F(ShimmedPty, PassOnReachesTheTerminalDriver) {
    PassingOn passing;
    // The shim is preloaded and its function is looked up by name at run time. Without the preload
    // dlsym gives null and the test stops at the next line.
    passing.pass_on = reinterpret_cast<VlModemShimPassOn>(dlsym(RTLD_DEFAULT, kVlModemShimPassOn));
    ASSERT_NE(passing.pass_on, nullptr);
    // The fixture has already registered this path for its own handler. Registering it again
    // succeeds, and the requests then go to the new handler.
    ASSERT_EQ(register_(port.pty.slave_path().c_str(), &PassingOn::handle, &passing), 0);
    ASSERT_TRUE(device.open("COM3"));
    passing.answers.clear();
    uint32_t status = 0;
    EXPECT_TRUE(device.set_break(true));
    EXPECT_TRUE(device.set_break(false));
    EXPECT_FALSE(device.set_dtr(true));
    EXPECT_FALSE(device.get_modem_status(status));
    // A pty takes break requests and has no modem lines.
    EXPECT_EQ(passing.answers, (std::vector<int>{0, 0, ENOTTY, ENOTTY}));

    errno = 0;
    int bits = 0;
    // Passing on works only while a handler is answering a request. Called from anywhere else it
    // fails with EINVAL and does not ask the driver.
    EXPECT_EQ(passing.pass_on(TIOCMGET, &bits), -1) << "outside a handler";
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(ShimmedPty, RegistrationRefusesWhatIsNotATerminal) {
    port.directory.write_file("plain", "x");
    errno = 0;
    // Three refusals follow: a file that exists but is no terminal, a path that does not exist,
    // and a real terminal with a null handler.
    EXPECT_EQ(
        register_((port.directory.path() + "/plain").c_str(), &RecordingLines::handle, &lines), -1);
    EXPECT_EQ(register_("/nonexistent/tty", &RecordingLines::handle, &lines), -1);
    EXPECT_EQ(register_(port.pty.slave_path().c_str(), nullptr, &lines), -1);
}

}  // namespace
}  // namespace vl::posix
