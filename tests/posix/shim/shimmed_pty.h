#pragma once
// The fixture of the tests that run with the modem shim preloaded: a pty on COM3 whose modem
// lines a handler of the test answers, and the serial device over it. The registration ends
// with the test.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "posix/posix_serial_device.h"
#include "tests/posix/pty_port.h"
#include "tests/posix/shim/modem_shim.h"

namespace vl::posix {

class ShimmedPtyTest : public testing::Test {
  protected:
    // Looks the shim up and has handler (with ctx) answer the pty's modem-line requests; a
    // fatal failure when the shim is not preloaded or refuses the pty.
    void serve_lines(VlModemShimHandler handler, void* ctx) {
        register_ =
            reinterpret_cast<VlModemShimRegister>(dlsym(RTLD_DEFAULT, kVlModemShimRegister));
        unregister_ =
            reinterpret_cast<VlModemShimUnregister>(dlsym(RTLD_DEFAULT, kVlModemShimUnregister));
        ASSERT_NE(register_, nullptr) << "the modem shim is not in LD_PRELOAD";
        ASSERT_NE(unregister_, nullptr);
        ASSERT_TRUE(port.pty.ok());
        ASSERT_EQ(register_(port.pty.slave_path().c_str(), handler, ctx), 0);
    }
    void TearDown() override {
        if (unregister_ != nullptr) {
            unregister_(port.pty.slave_path().c_str());
        }
    }

    VlModemShimRegister register_ = nullptr;
    VlModemShimUnregister unregister_ = nullptr;
    test::PtyOnCom3 port;
    PosixSerialDevice device{port.directory.path()};
};

}  // namespace vl::posix
