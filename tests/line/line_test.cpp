// The adapter line layer against a recording device: port opening and its failures, the order
// of line operations in a bit, the delay and calibration counts, waits, detection and resets.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/spi_transfer.h"
#include "line/timing.h"
#include "resources/ids.h"
#include "tests/line/recording_device.h"
#include "tests/support/chosen_port.h"
#include "tests/support/event_lines.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

using test::lines;

class LineTest : public ::testing::Test {
  protected:
    LineTest() { test::choose_port(state, "COM2"); }
    void open_port() {
        ASSERT_EQ(open_adapter_port(state), 0);
        device.events.clear();
    }

    test::RecordingDevice device;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state{device, clock, desktop};
};

TEST_F(LineTest, OpenConfiguresAt1200BaudWithShortTimeouts) {
    EXPECT_EQ(open_adapter_port(state), 0);
    EXPECT_TRUE(state.port.is_open);
    EXPECT_EQ(device.events_text(), lines({"open COM2", "settings 1200", "timeouts 5"}));
    // Opening an open port changes nothing.
    device.events.clear();
    EXPECT_EQ(open_adapter_port(state), 0);
    EXPECT_EQ(device.events_text(), "");
}

TEST_F(LineTest, OpenSetsRateAndFrameAndKeepsWhatElseTheDriverReported) {
    LineSettings reported;
    reported.baud_rate = 9600;
    reported.data_bits = 7;
    reported.parity = Parity::Even;
    reported.stop_bits = StopBits::Two;
    reported.hardware_flow_control = true;
    reported.software_flow_control = true;
    reported.parity_check = true;
    device.settings = reported;
    ASSERT_EQ(open_adapter_port(state), 0);
    LineSettings expected = reported;
    expected.baud_rate = 1200;
    expected.data_bits = 8;
    expected.parity = Parity::None;
    expected.stop_bits = StopBits::One;
    EXPECT_EQ(device.settings, expected);
}

TEST_F(LineTest, APortWhoseDeviceVanishedIsOpenedAnew) {
    open_port();
    device.opened = false;  // unplugged under the open handle
    EXPECT_EQ(open_adapter_port(state), 0);
    EXPECT_TRUE(state.port.is_open);
    EXPECT_EQ(device.events_text(), lines({"close", "open COM2", "settings 1200", "timeouts 5"}));

    // Still gone: the open fails as for any port that cannot be opened.
    device.opened = false;
    device.openable = false;
    device.events.clear();
    EXPECT_EQ(open_adapter_port(state), 1);
    EXPECT_EQ(state.last_error_text, "COM-Init-Error!");
    EXPECT_FALSE(state.port.is_open);
    EXPECT_EQ(device.events_text(), lines({"close", "open COM2"}));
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
    device.replies.push_back({0xD2});  // one byte of the three asked for
    receive_reply(state, 3);
    EXPECT_EQ(device.events_text(), lines({"read 3"}));
    EXPECT_EQ(state.port.receive_buffer[0], 0xD2);
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(state.port.receive_buffer[i], ' ') << i;
    }
    EXPECT_EQ(state.port.receive_buffer[16], 0);
    EXPECT_EQ(state.port.receive_buffer[17], 0x77);

    // The raw read keeps what the buffer held.
    device.replies.push_back({0x41});
    receive_raw(state, 20);
    EXPECT_EQ(state.port.receive_buffer[0], 0x41);
    EXPECT_EQ(state.port.receive_buffer[1], ' ');
}

TEST_F(LineTest, FlushLeavesTheTotalTimeoutAt100ms) {
    open_port();
    flush_receive(state);
    EXPECT_EQ(device.events_text(), lines({"timeouts 5", "read 20", "timeouts 100"}));
}

TEST_F(LineTest, LineOperationsOnAClosedPortTouchNoLine) {
    set_data_out(state, 1);
    set_clock(state, 1);
    set_reset(state, 1);
    send_link_byte(state, 0x55);
    receive_reply(state, 3);
    flush_receive(state);
    restart_controller(state);
    spi_transfer_byte(state, 0xA5);
    EXPECT_EQ(device.events_text(), "");
}

TEST_F(LineTest, BitTimingInDelayUnits) {
    // Events stamped with the count of status reads: one unit is 5 reads at factor 1, the
    // sample is one. Data is set up 1 unit before the clock rises, the sample comes 1 unit
    // into the high phase (2 with the adapter's extra data-high step), and the clock falls 1
    // unit after the sample and stays low 1 unit; a byte has a lead-in of 2 units.
    const struct {
        const char* what;
        bool adapter;
        std::function<void(ProgramState&)> transfer;
        std::string events_start;
        long status_reads;
    } cases[] = {
        {"bit", false, [](ProgramState& s) { spi_transfer_bit(s, 1); },
         lines({"DTR1@0", "RTS1@5", "RTS0@16"}), 21},
        {"bit with adapter", true, [](ProgramState& s) { spi_transfer_bit(s, 0); },
         lines({"DTR0@0", "RTS1@5", "DTR1@10", "RTS0@21"}), 26},
        {"byte", false, [](ProgramState& s) { spi_transfer_byte(s, 0x80); },
         lines({"DTR1@10", "RTS1@15", "RTS0@26", "DTR0@31"}), 10 + 8 * 21},
    };
    open_port();
    device.stamp_status_reads = true;
    const long tick_reads = clock.reads;
    for (const auto& c : cases) {
        device.events.clear();
        device.status_reads = 0;
        state.port.adapter_detected = c.adapter;
        c.transfer(state);
        EXPECT_EQ(device.events_text().substr(0, c.events_start.size()), c.events_start) << c.what;
        EXPECT_EQ(device.status_reads, c.status_reads) << c.what;
    }
    EXPECT_EQ(clock.reads, tick_reads) << "the delays of a transfer read no timer";
}

TEST_F(LineTest, BitOrderWithAndWithoutAdapter) {
    open_port();
    device.record_samples = false;
    spi_transfer_bit(state, 0);
    EXPECT_EQ(device.events_text(), lines({"DTR0", "RTS1", "RTS0"}));
    device.events.clear();
    state.port.adapter_detected = true;
    spi_transfer_bit(state, 0);
    EXPECT_EQ(device.events_text(), lines({"DTR0", "RTS1", "DTR1", "RTS0"}));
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
    // DSR off fails at the first look with DTR still high; DSR on fails at the second.
    const struct {
        uint32_t stuck;
        std::string dtr_events;
    } cases[] = {{0u, lines({"DTR1"})}, {kModemDsrOn, lines({"DTR1", "DTR0"})}};
    for (const auto& c : cases) {
        device.on_status_read = [&] { device.modem_status = c.stuck; };
        state.port.adapter_detected = true;
        device.events.clear();
        EXPECT_EQ(detect_adapter(state), 1);
        EXPECT_EQ(state.last_error_text, "No Adaptor found at COM2\n");
        EXPECT_FALSE(state.port.adapter_detected);
        const std::string events = device.events_text();
        EXPECT_EQ(events.substr(events.find("DTR")), c.dtr_events) << c.stuck;
    }
}

TEST_F(LineTest, DetectionThatCannotOpenThePortKeepsTheAdapterState) {
    for (bool detected : {false, true}) {
        device.openable = false;
        state.port.adapter_detected = detected;
        EXPECT_EQ(detect_adapter(state), 1);
        EXPECT_EQ(state.last_error_text, "COM-Init-Error!");
        EXPECT_EQ(state.port.adapter_detected, detected);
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
        // The earlier result does not count while the lines are being looked at.
        EXPECT_FALSE(state.port.adapter_detected);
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
    EXPECT_EQ(device.events_text(), lines({"BRK0@0", "DTR1@0", "RTS0@0", "BRK1@100"}));
    EXPECT_EQ(clock.now, 600u);

    device.events.clear();
    clock.now = 0;
    EXPECT_EQ(isp_reset_pulse_long(state), 0);
    EXPECT_EQ(device.events_text(), lines({"RTS0@0", "DTR0@0", "BRK0@0", "BRK1@100", "BRK0@300"}));
    EXPECT_EQ(clock.now, 400u);

    // The short pulse calibrates first (here one sample a millisecond: 51 samples, factor 1),
    // then pulses the reset line for 1 ms.
    device.events.clear();
    clock.now = 0;
    device.on_status_read = [&] { clock.now += 1; };
    EXPECT_EQ(isp_reset_pulse_short(state), 0);
    EXPECT_EQ(state.port.delay_factor, 1);
    EXPECT_EQ(device.events_text(),
              lines({"RTS0@51", "DTR0@51", "BRK0@51", "BRK1@151", "BRK0@152"}));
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

TEST_F(LineTest, StatusLineIsCutAtAControlCharacterAndPadded) {
    const struct {
        const char* text;
        std::string shown;
    } cases[] = {
        {"connecting....\n", "connecting...."},
        {"a\tb", "a"},
        {"", ""},
        {"Update laeuft", "Update laeuft"},
        {"\x7f\xc3\xa4", "\x7f\xc3\xa4"},  // only bytes below 0x20 end the text
    };
    headless::HeadlessForm window(ids::kMainDialog);
    state.current_window = &window;
    for (const auto& c : cases) {
        const int repaints = window.repaint_count();
        show_status_line(state, c.text);
        EXPECT_EQ(window.item_text(ids::kStatusField), c.shown + std::string(80, ' ')) << c.text;
        EXPECT_EQ(window.repaint_count(), repaints + 1) << c.text;
    }
}

TEST_F(LineTest, StatusLineOfAWindowWithoutAStatusFieldShowsNothing) {
    headless::HeadlessForm window(ids::kGovernorDialog);
    ASSERT_FALSE(window.has_item(ids::kStatusField));
    state.current_window = &window;
    show_status_line(state, "connecting....\n");
    EXPECT_EQ(window.item_text(ids::kStatusField), "");
    EXPECT_EQ(window.repaint_count(), 1);
    state.current_window = nullptr;
    show_status_line(state, "connecting....\n");  // no window at all: nothing to show
}

}  // namespace
}  // namespace vl
