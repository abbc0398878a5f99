// The adapter line layer against a recording device: port opening and its failures, the order
// of line operations in a bit, the delay and calibration counts, waits, detection and resets.

#include <gtest/gtest.h>

#include <string>

#include "headless/scripted_desktop.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/spi_transfer.h"
#include "line/timing.h"
#include "tests/line/recording_device.h"

namespace vl {
namespace {

class LineTest : public ::testing::Test {
  protected:
    LineTest() {
        state.port.serial_chosen = true;
        state.port.label = "COM2";
        state.port.device_name = "COM2";
    }
    void open_port() {
        ASSERT_EQ(open_adapter_port(state), 0);
        device.events.clear();
    }

    test::RecordingDevice device;
    test::SteppedClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state{device, clock, desktop};
};

TEST_F(LineTest, OpenConfiguresAt1200BaudWithShortTimeouts) {
    EXPECT_EQ(open_adapter_port(state), 0);
    EXPECT_TRUE(state.port.is_open);
    EXPECT_EQ(device.events_text(), "open COM2 settings 1200 timeouts 5");
    // Opening an open port changes nothing.
    device.events.clear();
    EXPECT_EQ(open_adapter_port(state), 0);
    EXPECT_EQ(device.events_text(), "");
}

TEST_F(LineTest, OpenFailuresGiveTheirMessagesAndCloseAgain) {
    struct Case {
        bool openable, get_ok, set_ok, timeouts_ok;
        const char* message;
    };
    const Case cases[] = {
        {false, true, true, true, "COM-Init-Error!"},
        {true, false, true, true, "Kann COM-Port Einstellung nicht lesen."},
        {true, true, false, true, "Kann COM-Port Einstellung nicht schreiben."},
        {true, true, true, false, "Kann TIMEOUTS nicht schreiben."},
    };
    for (const Case& c : cases) {
        device.openable = c.openable;
        device.get_settings_ok = c.get_ok;
        device.set_settings_ok = c.set_ok;
        device.set_timeouts_ok = c.timeouts_ok;
        EXPECT_EQ(open_adapter_port(state), 1) << c.message;
        EXPECT_EQ(state.last_error_text, c.message);
        EXPECT_FALSE(state.port.is_open);
        EXPECT_FALSE(device.opened) << "the handle must be closed again: " << c.message;
    }
}

TEST_F(LineTest, NoPortChosenCannotOpen) {
    state.port = AdapterPort{};
    EXPECT_EQ(open_adapter_port(state), 1);
    EXPECT_EQ(state.last_error_text, "COM-Init-Error!");
    EXPECT_TRUE(device.events.empty());
}

TEST_F(LineTest, ReceiveReplyBlankFillsWhatDoesNotArrive) {
    open_port();
    state.port.receive_buffer.fill(0x77);
    receive_reply(state, 3);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(state.port.receive_buffer[i], ' ') << i;
    }
    EXPECT_EQ(state.port.receive_buffer[16], 0);
    EXPECT_EQ(state.port.receive_buffer[17], 0x77);
}

TEST_F(LineTest, FlushLeavesTheTotalTimeoutAt100ms) {
    open_port();
    flush_receive(state);
    EXPECT_EQ(device.events_text(), "timeouts 5 read 20 timeouts 100");
}

TEST_F(LineTest, LineOperationsOnAClosedPortTouchNoLine) {
    set_data_out(state, 1);
    set_clock(state, 1);
    set_reset(state, 1);
    send_link_byte(state, 0x55);
    EXPECT_TRUE(device.events.empty());
}

TEST_F(LineTest, BitOrderWithAndWithoutAdapter) {
    open_port();
    device.record_samples = false;
    spi_transfer_bit(state, 0);
    EXPECT_EQ(device.events_text(), "DTR0 RTS1 RTS0");
    device.events.clear();
    state.port.adapter_detected = true;
    spi_transfer_bit(state, 0);
    EXPECT_EQ(device.events_text(), "DTR0 RTS1 DTR1 RTS0");
}

TEST_F(LineTest, BitCostsFourDelayUnitsAndOneSample) {
    open_port();
    state.port.delay_factor = 3;
    const long before = device.status_reads;
    spi_transfer_bit(state, 1);
    EXPECT_EQ(device.status_reads - before, 4 * 5 * 3 + 1);
    state.port.adapter_detected = true;
    const long with_adapter = device.status_reads;
    spi_transfer_bit(state, 1);
    EXPECT_EQ(device.status_reads - with_adapter, 5 * 5 * 3 + 1);
}

TEST_F(LineTest, ByteSendsLowEightBitsMsbFirstAndSamplesCts) {
    open_port();
    device.modem_status = kModemCtsOn;
    EXPECT_EQ(spi_transfer_byte(state, 0x1FE), 0xFF);
    std::string dtr;
    for (const auto& e : device.events) {
        if (e.rfind("DTR", 0) == 0) {
            dtr += e.back();
        }
    }
    EXPECT_EQ(dtr, "11111110");
    device.modem_status = 0;
    EXPECT_EQ(spi_transfer_byte(state, 0xFE), 0x00);
    EXPECT_EQ(state.received_value, 0u);
}

TEST_F(LineTest, WordKeepsOlderBitsAboveBit15) {
    open_port();
    state.received_value = 0xABCD;
    // CTS high on every other bit: 1010...
    int sample = 0;
    device.record_samples = true;
    device.on_status_read = [&] {
        if (!device.events.empty() && device.events.back().rfind("RTS1", 0) == 0) {
            device.modem_status = (sample++ % 2 == 0) ? kModemCtsOn : 0;
        }
    };
    EXPECT_EQ(spi_transfer_word(state, 0), 0xAAAA);
    EXPECT_EQ(state.received_value, 0xABCDAAAAu);
}

TEST_F(LineTest, DelayUnitsCounts) {
    struct Case {
        int factor, count;
        long samples;
    };
    const Case cases[] = {{0, 1, 5}, {1, 0, 5}, {2, 0, 10}, {2, 3, 30}, {4, -1, 0}, {4, -7, 0}};
    for (const Case& c : cases) {
        state.port.delay_factor = c.factor;
        const long before = device.status_reads;
        delay_units(state, c.count);
        EXPECT_EQ(device.status_reads - before, c.samples) << c.factor << " x " << c.count;
        EXPECT_GE(state.port.delay_factor, 1);
    }
}

TEST_F(LineTest, CalibrationBoundaryAt37000Samples) {
    struct Case {
        long samples_in_window;
        int factor;
    };
    for (const Case c : {Case{36999, 1}, Case{37000, 2}, Case{73999, 2}, Case{74000, 3}}) {
        // The window closes at the tick read of the pass that takes the last sample.
        clock.now = 1000;
        device.status_reads = 0;
        device.on_status_read = [&] {
            if (device.status_reads == c.samples_in_window - 1) {
                clock.now += 50;
            }
        };
        calibrate_delay(state);
        EXPECT_EQ(state.port.delay_factor, c.factor) << c.samples_in_window;
        EXPECT_EQ(device.status_reads, c.samples_in_window);
    }
}

TEST_F(LineTest, WaitMs) {
    clock.now = 500;
    wait_ms(state, 0);
    EXPECT_EQ(clock.now, 500u);
    clock.now = 0xFFFFFFF0u;
    wait_ms(state, 100);
    EXPECT_EQ(clock.now, 0xFFFFFFF0u + 100u);  // wrapped, and the full 100 ms
}

TEST_F(LineTest, DetectionFailsWithDsrStuckEitherWay) {
    for (uint32_t stuck : {0u, kModemDsrOn}) {
        device.on_status_read = [&] { device.modem_status = stuck; };
        state.port.adapter_detected = true;
        EXPECT_EQ(detect_adapter(state), 1);
        EXPECT_EQ(state.last_error_text, "No Adaptor found at COM2\n");
        EXPECT_FALSE(state.port.adapter_detected);
    }
}

TEST_F(LineTest, DetectionFollowsDtrAndLeavesItLow) {
    device.on_status_read = [&] {
        const bool dtr_high = [&] {
            for (auto it = device.events.rbegin(); it != device.events.rend(); ++it) {
                if (it->rfind("DTR", 0) == 0) {
                    return it->back() == '1';
                }
            }
            return false;
        }();
        device.modem_status = dtr_high ? kModemDsrOn : 0;
    };
    for (int round = 0; round < 2; ++round) {
        device.events.clear();
        clock.now = 0;
        EXPECT_EQ(detect_adapter(state), 0);
        EXPECT_TRUE(state.port.adapter_detected);
        EXPECT_EQ(device.events.back(), "DTR0");
        EXPECT_EQ(clock.now, 300u);
    }
}

TEST_F(LineTest, DetectionWithoutChosenPortTouchesNothing) {
    state.port = AdapterPort{};
    state.port.adapter_detected = true;
    EXPECT_EQ(detect_adapter(state), 0);
    EXPECT_TRUE(device.events.empty());
    EXPECT_TRUE(state.port.adapter_detected);
}

TEST_F(LineTest, ResetSequencesLevelsAndDurations) {
    open_port();
    device.stamp_ms = &clock.now;
    clock.now = 0;
    restart_controller(state);
    EXPECT_EQ(device.events_text(), "BRK0@0 DTR1@0 RTS0@0 BRK1@100");
    EXPECT_EQ(clock.now, 600u);

    device.events.clear();
    clock.now = 0;
    EXPECT_EQ(isp_reset_pulse_long(state), 0);
    EXPECT_EQ(device.events_text(), "RTS0@0 DTR0@0 BRK0@0 BRK1@100 BRK0@300");
    EXPECT_EQ(clock.now, 400u);

    // The short pulse calibrates first (here one sample a millisecond: 51 samples, factor 1),
    // then pulses the reset line for 1 ms.
    device.events.clear();
    clock.now = 0;
    device.on_status_read = [&] { clock.now += 1; };
    EXPECT_EQ(isp_reset_pulse_short(state), 0);
    EXPECT_EQ(state.port.delay_factor, 1);
    EXPECT_EQ(device.events_text(), "RTS0@51 DTR0@51 BRK0@51 BRK1@151 BRK0@152");
    EXPECT_EQ(clock.now, 252u);
}

TEST_F(LineTest, ShortResetCalibratesEvenWhenThePortFails) {
    device.openable = false;
    device.on_status_read = [&] { clock.now += 1; };
    state.port.delay_factor = 7;
    EXPECT_EQ(isp_reset_pulse_short(state), 1);
    EXPECT_EQ(state.port.delay_factor, 1);
    EXPECT_EQ(state.last_error_text, "COM-Init-Error!");
}

}  // namespace
}  // namespace vl
