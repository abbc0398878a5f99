// The link session and the command set against the simulated adapter and controller, in
// virtual time: how connect_controller reaches each link and fails (and, through the command
// frame, what the user is shown), and each command's bytes
// as the controller's firmware decoded them.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "controller/command_frame.h"
#include "headless/headless_form.h"
#include "headless/scripted_desktop.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "link/link_commands.h"
#include "link/link_session.h"
#include "platform/forwarding_serial_device.h"
#include "resources/ids.h"
#include "sim/controller_presets.h"
#include "sim/simulator.h"
#include "tests/line/recording_device.h"
#include "tests/support/chosen_port.h"
#include "tests/support/event_lines.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

using sim::LineSource;
using sim::Wiring;
using test::lines;
using test::one_event_a_line;

sim::SimOptions options_for(sim::ControllerConfig controller, Wiring wiring) {
    sim::SimOptions options;
    options.controller = std::move(controller);
    options.wiring = wiring;
    return options;
}

// A controller for a test of both forms: one that speaks UART on the UART wiring, an
// SPI-only one on the adapter.
sim::SimOptions options_for(Wiring wiring) {
    return options_for(
        wiring == Wiring::UartLink ? sim::presets::full_featured() : sim::presets::spi_only(),
        wiring);
}

class Link {
  public:
    explicit Link(sim::SimOptions options) : sim(std::move(options)) { test::choose_port(state); }
    std::string log() { return sim.controller().command_log_text(); }
    void clear_logs() {
        sim.controller().clear_command_log();
        sim.clear_trace();
    }
    std::string trace(std::initializer_list<LineSource> sources) const {
        sim::TraceFormat format;
        format.sources = sources;
        return sim.trace_text(format);
    }
    double elapsed_ms(uint64_t since_ns) const { return (sim.now_ns() - since_ns) / 1e6; }
    // The main window as a command leaves it before connecting: StatusField on, "verbinden....".
    headless::HeadlessForm& main_window_connecting() {
        window.set_enabled(ids::kStatusField, true);
        window.set_item_text(ids::kStatusField, "verbinden....");
        state.current_window = &window;
        return window;
    }

    sim::Simulator sim;
    headless::ScriptedDesktop desktop;
    ProgramState state{sim.serial(), sim.clock(), desktop};
    headless::HeadlessForm window{ids::kMainDialog};
};

TEST(LinkSession, UartHandshakeGivesUartLinkAt19200Baud) {
    Link link(options_for(sim::presets::full_featured(), Wiring::UartLink));
    ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
    EXPECT_EQ(link.state.link_mode, LinkMode::UartLink);
    EXPECT_TRUE(link.desktop.messages().empty());
    EXPECT_EQ(
        one_event_a_line(link.trace({LineSource::Baud, LineSource::Timeouts, LineSource::Tx})),
        one_event_a_line("baud1200 timeouts5 baud19200 timeouts5 timeouts100 timeouts400 "
                         "TX:D0 TX:D0 TX:D0 TX:D2"));
    // The port stays at 19200 baud with the session's read time-out.
    EXPECT_EQ(read_param_byte(link.state, 12), 102);
}

TEST(LinkSession, SecondHandshakeOnlyGivesUartLink) {
    Link link(options_for(sim::presets::answers_second_handshake(), Wiring::UartLink));
    ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
    EXPECT_EQ(link.state.link_mode, LinkMode::UartLink);
    EXPECT_EQ(one_event_a_line(link.trace({LineSource::Tx})),
              one_event_a_line("TX:D0 TX:D0 TX:D0 TX:D2 TX:D0 TX:D0 TX:D0 TX:D2 TX:D2"));
}

TEST(LinkSession, SpiOnlyControllerIsReachedAfterDetectionAndRestart) {
    Link link(options_for(sim::presets::spi_only(), Wiring::SpiAdapter));
    headless::HeadlessForm& window = link.main_window_connecting();
    const uint64_t start = link.sim.now_ns();
    ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
    EXPECT_EQ(link.state.link_mode, LinkMode::SpiLink);
    EXPECT_TRUE(link.state.port.adapter_detected);
    EXPECT_TRUE(link.desktop.messages().empty());
    // The SPI attempt blanks the StatusField and paints it; the caller's enable stays.
    EXPECT_EQ(window.item_text(ids::kStatusField), " ");
    EXPECT_TRUE(window.is_enabled(ids::kStatusField));
    EXPECT_GE(window.repaint_count(), 1);
    // Five unanswered UART reads of 400 ms each dominate the session.
    EXPECT_GE(link.elapsed_ms(start), 5 * 400 + 300 + 600);
    EXPECT_EQ(link.sim.controller().boot_count(), 1);
}

TEST(LinkSession, FinalProbeFailures) {
    struct Case {
        uint8_t code;
        ConnectResult result;
        const char* message;
    };
    const Case cases[] = {{0xFA, ConnectResult::WrongDevice, "falsches Gerät!"},
                          {0xFB, ConnectResult::WrongDevice, "falsches Gerät!"},
                          {0xFD, ConnectResult::WrongDevice, "falsches Gerät!"},
                          {0xFE, ConnectResult::WrongDevice, "falsches Gerät!"},
                          {0x00, ConnectResult::NoAnswer, "Keine Verbindung!"},
                          {0xFF, ConnectResult::NoAnswer, "Keine Verbindung!"}};
    for (const Case& c : cases) {
        Link link(options_for(sim::presets::other_device(c.code), Wiring::SpiAdapter));
        link.state.link_mode = LinkMode::SpiLink;  // a link known from before is forgotten
        const ConnectResult result = connect_controller(link.state);
        EXPECT_EQ(result, c.result) << int(c.code);
        EXPECT_EQ(link.state.link_mode, LinkMode::NoLink) << int(c.code);
        EXPECT_TRUE(link.desktop.messages().empty()) << "the session itself shows nothing";
        report_connect_failure(link.state, link.window, result);
        ASSERT_EQ(link.desktop.messages().size(), 1u);
        EXPECT_EQ(link.desktop.messages()[0].text, c.message);
        EXPECT_EQ(link.desktop.messages()[0].caption, "ERROR!");
        EXPECT_EQ(link.desktop.messages()[0].owner, nullptr);
    }
}

TEST(LinkSession, NoLinkSkipsTheQuickCheckNextTime) {
    Link link(options_for(sim::presets::other_device(0x00), Wiring::SpiAdapter));
    ASSERT_EQ(connect_controller(link.state), ConnectResult::NoAnswer);
    link.clear_logs();
    static_cast<void>(connect_controller(link.state));
    // The session starts by reopening the port, without a probe before it.
    EXPECT_EQ(link.trace({LineSource::Open, LineSource::Close}).substr(0, 10), "close open");
}

TEST(LinkSession, MissingAdapterShowsTheDetectionMessage) {
    sim::SimOptions options = options_for(sim::presets::spi_only(), Wiring::SpiAdapter);
    options.adapter_present = false;
    Link link(std::move(options));
    headless::HeadlessForm& window = link.main_window_connecting();
    link.state.link_mode = LinkMode::UartLink;

    EXPECT_FALSE(connect_for_command(link.state, window));
    EXPECT_EQ(link.state.link_mode, LinkMode::UartLink);  // unchanged
    ASSERT_EQ(link.desktop.messages().size(), 1u);
    EXPECT_EQ(link.desktop.messages()[0].text, "No Adaptor found at COM1\n");
    EXPECT_EQ(link.desktop.messages()[0].caption, "Error");
    EXPECT_EQ(window.item_text(ids::kStatusField), " ");
    EXPECT_FALSE(window.is_enabled(ids::kStatusField));
}

TEST(LinkSession, NoPortChosenFailsQuietlyWhenReopening) {
    Link link(options_for(sim::presets::full_featured(), Wiring::UartLink));
    link.state.port = AdapterPort{};
    EXPECT_EQ(connect_controller(link.state), ConnectResult::PortUnusable);
    EXPECT_EQ(link.state.last_error_text, "COM-Init-Error!");
    EXPECT_TRUE(link.desktop.messages().empty());
    EXPECT_EQ(link.state.link_mode, LinkMode::NoLink);
}

TEST(LinkSession, RememberedLinkIsTriedOverSpiFirstWithoutReopening) {
    Link link(options_for(sim::presets::full_featured(), Wiring::SpiAdapter));
    ASSERT_EQ(detect_adapter(link.state), 0);
    restart_controller(link.state);
    link.state.link_mode = LinkMode::UartLink;
    link.clear_logs();

    ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
    EXPECT_EQ(link.state.link_mode, LinkMode::SpiLink);
    EXPECT_EQ(link.trace({LineSource::Open, LineSource::Close, LineSource::Baud}), "");
    // Each probe byte is logged with the answer the firmware shifts out next.
    EXPECT_EQ(link.log(), "spi probe -> FC\nspi probe -> FC\n");
}

// An adapter on which reopening the port leaves the controller running.
class ResetHeldAcrossReopen : public ForwardingSerialDevice {
  public:
    using ForwardingSerialDevice::ForwardingSerialDevice;
    bool open(const std::string& name) override {
        const bool opened = inner().open(name);
        if (opened) {
            inner().set_break(true);
        }
        return opened;
    }
};

TEST(LinkSession, PacedProbeAnsweringSkipsDetectionAndRestart) {
    sim::Simulator sim(options_for(sim::presets::spi_only(), Wiring::SpiAdapter));
    ResetHeldAcrossReopen port(sim.serial());
    headless::ScriptedDesktop desktop;
    ProgramState state(port, sim.clock(), desktop);
    test::choose_port(state);
    sim.clock().pass_ms(1000);  // the controller has booted

    ASSERT_EQ(connect_controller(state), ConnectResult::Connected);
    EXPECT_EQ(state.link_mode, LinkMode::SpiLink);
    EXPECT_FALSE(state.port.adapter_detected);    // no detection ran
    EXPECT_EQ(sim.controller().boot_count(), 1);  // and no restart after the first boot
    // The paced probe, then the unpaced one that must answer 0xFC again.
    EXPECT_EQ(sim.controller().command_log_text(),
              "spi probe -> FC\nspi probe -> FC\nspi probe -> FC\nspi probe -> FC\n");
}

// The session over a scripted port: each read takes the next reply in the list.
class ScriptedLink {
  public:
    ScriptedLink() { test::choose_port(state); }
    // The bytes written, in hex.
    std::string sent() const {
        std::string text;
        for (const std::string& event : device.events) {
            if (event.rfind("write ", 0) == 0) {
                char byte[4];
                std::snprintf(byte, sizeof byte, "%02X", std::stoi(event.substr(6)));
                text += text.empty() ? byte : std::string(" ") + byte;
            }
        }
        return text;
    }

    test::RecordingDevice device;
    test::StillClock clock;
    headless::ScriptedDesktop desktop;
    ProgramState state{device, clock, desktop};
    headless::HeadlessForm window{ids::kMainDialog};
};

TEST(LinkSession, OnlyTheSecondByteOfTheConnectReplyIsTheAcknowledgement) {
    using Reply = std::vector<uint8_t>;
    const std::string first = "D0 D0 D0 D2";
    const std::string both = first + " D0 D0 D0 D2 D2";
    const struct {
        const char* what;
        Reply first_reply, second_reply;
        std::string sent;
        LinkMode mode;
        std::size_t boxes;
    } cases[] = {
        {"acknowledged at once", {0xD2, 0xD3}, {}, first, LinkMode::UartLink, 0},
        {"D3 first is no acknowledgement", {0xD3, 0x20}, {0xD2, 0xD3}, both, LinkMode::UartLink, 0},
        {"half a reply", {0xD3}, {0x00, 0xD3}, both, LinkMode::UartLink, 0},
        // Then the SPI attempt: CTS and DSR stay low, so no adapter is found.
        {"never acknowledged", {0xD3, 0xD2}, {0xD3, 0x20}, both, LinkMode::NoLink, 1},
    };
    for (const auto& c : cases) {
        ScriptedLink link;
        // The reads in order: flush, reply to D0 x3, reply to D2, the second handshake's two
        // discarded reads, its reply to D2.
        link.device.replies = {{}, {0xD1, 0xD1, 0xD1}, c.first_reply, {}, {}, c.second_reply};
        const ConnectResult result = connect_controller(link.state);
        EXPECT_EQ(result == ConnectResult::Connected, c.mode == LinkMode::UartLink) << c.what;
        if (result != ConnectResult::Connected) {
            report_connect_failure(link.state, link.window, result);
        }
        EXPECT_EQ(link.state.link_mode, c.mode) << c.what;
        EXPECT_EQ(link.sent(), c.sent) << c.what;
        EXPECT_EQ(link.desktop.messages().size(), c.boxes) << c.what;
    }
}

TEST(LinkSession, UartHandshakesStepByStepWithTheirPauses) {
    // Port calls stamped with the tick in ms; bytes written in decimal (208 = D0, 210 = D2).
    const std::string setup =
        lines({"open COM1@0", "settings 1200@0", "timeouts 5@0", "settings 19200@0", "timeouts 5@0",
               "read 20@0", "timeouts 100@0", "timeouts 400@0"});
    const std::string first = lines(
        {"write 208@0", "write 208@5", "write 208@10", "read 3@15", "write 210@15", "read 2@15"});
    const struct {
        const char* what;
        std::vector<std::vector<uint8_t>> replies;
        std::string events;
    } cases[] = {
        {"first handshake", {{}, {}, {0xD2, 0xD3}}, setup + first + lines({"read 20@35"})},
        {"second handshake",
         {{}, {}, {}, {}, {}, {0xD2, 0xD3}},
         setup + first +
             lines({"read 20@15", "write 208@15", "write 208@20", "write 208@25", "write 210@30",
                    "read 20@35", "write 210@35", "read 2@115", "read 20@135"})},
    };
    for (const auto& c : cases) {
        ScriptedLink link;
        link.device.stamp_ms = &link.clock.now;
        link.device.replies = {c.replies.begin(), c.replies.end()};
        ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected) << c.what;
        EXPECT_EQ(link.state.link_mode, LinkMode::UartLink) << c.what;
        EXPECT_EQ(link.device.events_text(), c.events) << c.what;
    }
}

TEST(LinkSession, PortFailuresBeforeTheHandshakeAreQuietAndKeepTheLink) {
    const struct {
        const char* what;
        bool openable;
        uint32_t refused_total_ms;
        const char* message;
    } failures[] = {
        {"port cannot be reopened", false, UINT32_MAX, "COM-Init-Error!"},
        {"session time-out refused", true, 400, "Kann TIMEOUTS nicht schreiben."},
    };
    for (const auto& f : failures) {
        for (LinkMode before : {LinkMode::NoLink, LinkMode::UartLink, LinkMode::SpiLink}) {
            ScriptedLink link;
            link.device.openable = f.openable;
            link.device.refused_total_ms = f.refused_total_ms;
            link.state.link_mode = before;
            EXPECT_EQ(connect_controller(link.state), ConnectResult::PortUnusable) << f.what;
            EXPECT_EQ(link.state.last_error_text, f.message) << f.what;
            EXPECT_EQ(link.state.link_mode, before) << f.what;
            EXPECT_TRUE(link.desktop.messages().empty()) << f.what;
            EXPECT_EQ(link.sent(), "") << f.what;
        }
    }
}

// Each command in both forms, compared byte for byte with what the firmware decoded.
TEST(LinkCommands, BothFormsAsTheFirmwareDecodesThem) {
    for (Wiring wiring : {Wiring::UartLink, Wiring::SpiAdapter}) {
        Link link(options_for(wiring));
        ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
        link.clear_logs();
        const std::string via = wiring == Wiring::UartLink ? "uart " : "spi ";

        EXPECT_EQ(read_param_byte(link.state, 12), 102);
        EXPECT_EQ(link.state.received_value, 102u);
        EXPECT_EQ(write_param_byte(link.state, 14, 33), 0);
        EXPECT_EQ(link.sim.controller().cell(14), 33);
        select_page(link.state, 0x105);  // only the low 8 bits are sent
        for (uint8_t offset = 0; offset < 64; ++offset) {
            load_page_byte(link.state, offset, static_cast<uint8_t>(offset ^ 0xA5));
        }
        EXPECT_EQ(program_page(link.state, 5), 0);
        ASSERT_TRUE(link.sim.controller().flash_page(5).has_value());
        EXPECT_EQ((*link.sim.controller().flash_page(5))[63], 63 ^ 0xA5);

        std::string expected =
            via + "read 0C -> 66\n" + via + "write 0E 21 -> 21\n" + via + "select 05\n";
        char line[64];
        for (int offset = 0; offset < 64; ++offset) {
            std::snprintf(line, sizeof line, "%sload %02X %02X\n", via.c_str(), offset,
                          offset ^ 0xA5);
            expected += line;
        }
        expected += via + "program 05 -> 05\n";
        EXPECT_EQ(link.log(), expected);
        if (wiring == Wiring::UartLink) {
            link.clear_logs();
            read_param_byte(link.state, 31);
            EXPECT_EQ(link.trace({LineSource::Tx}), "TX:55 TX:1F");
        }
    }
}

// The bytes the program shifted out on the SPI lines since the trace was cleared: each bit is
// the data-out level when the clock rises.
std::string spi_bytes_sent(const sim::Simulator& sim) {
    std::string text;
    bool data_out = false;
    int bits = 0;
    unsigned byte = 0;
    for (const sim::LineEvent& event : sim.trace()) {
        if (event.source == LineSource::Dtr) {
            data_out = event.value != 0;
        } else if (event.source == LineSource::Rts && event.value != 0) {
            byte = (byte << 1) | (data_out ? 1U : 0U);
            if (++bits == 8) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", byte);
                text += text.empty() ? hex : std::string(" ") + hex;
                bits = 0;
                byte = 0;
            }
        }
    }
    return text;
}

TEST(LinkCommands, SpiFormsShiftOutTheirBytesWithTheAnswerSlots) {
    Link link(options_for(Wiring::SpiAdapter));
    ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
    const struct {
        const char* what;
        std::function<void(ProgramState&)> command;
        const char* bytes;
    } cases[] = {
        {"read", [](ProgramState& s) { read_param_byte(s, 12); }, "55 0C 00"},
        {"write", [](ProgramState& s) { EXPECT_EQ(write_param_byte(s, 14, 33), 0); },
         "56 0E 21 00"},
        {"select", [](ProgramState& s) { select_page(s, 0x105); }, "57 05"},
        {"load", [](ProgramState& s) { load_page_byte(s, 3, 0xA5); }, "59 03 A5"},
        {"program", [](ProgramState& s) { EXPECT_EQ(program_page(s, 5), 0); }, "58 55 33 33"},
    };
    for (const auto& c : cases) {
        link.clear_logs();
        c.command(link.state);
        EXPECT_EQ(spi_bytes_sent(link.sim), c.bytes) << c.what;
        EXPECT_EQ(link.log().find("lost"), std::string::npos) << c.what << "\n" << link.log();
    }
}

TEST(LinkCommands, UartFormsCallByCallWithTheReplyByteTheyUse) {
    // Bytes written in decimal: 85 "U", 86 "V", 87 "W", 88 "X", 89 "Y", 51 "3".
    const struct {
        const char* what;
        std::function<int(ProgramState&)> command;
        std::vector<uint8_t> reply;
        int result;
        std::string events;
    } cases[] = {
        {"read gives reply byte 2",
         [](ProgramState& s) { return read_param_byte(s, 12); },
         {0x55, 0x0C, 0x66},
         0x66,
         lines({"write 85", "write 12", "read 3"})},
        {"write read back",
         [](ProgramState& s) { return write_param_byte(s, 14, 33); },
         {0x56, 0x0E, 0x21, 0x21},
         0,
         lines({"timeouts 5", "read 20", "timeouts 100", "write 86", "write 14", "write 33",
                "read 4"})},
        {"write another byte back",
         [](ProgramState& s) { return write_param_byte(s, 14, 33); },
         {0x56, 0x0E, 0x21, 0x22},
         1,
         lines({"timeouts 5", "read 20", "timeouts 100", "write 86", "write 14", "write 33",
                "read 4"})},
        {"select low byte",
         [](ProgramState& s) { return (select_page(s, 0x105), 0); },
         {},
         0,
         lines({"write 87", "write 5", "read 2"})},
        {"load",
         [](ProgramState& s) { return (load_page_byte(s, 3, 0xA5), 0); },
         {},
         0,
         lines({"write 89", "write 3", "write 165", "read 3"})},
        {"program answers its page",
         [](ProgramState& s) { return program_page(s, 5); },
         {0x58, 0x55, 0x33, 0x05},
         0,
         lines({"write 88", "write 85", "write 51", "read 4"})},
        {"program answers another",
         [](ProgramState& s) { return program_page(s, 5); },
         {0x58, 0x55, 0x33, 0x06},
         1,
         lines({"write 88", "write 85", "write 51", "read 4"})},
    };
    for (const auto& c : cases) {
        ScriptedLink link;
        ASSERT_EQ(open_adapter_port(link.state), 0);
        link.state.link_mode = LinkMode::UartLink;
        link.device.events.clear();
        const bool flushes = c.events.rfind("timeouts", 0) == 0;
        if (flushes) {
            link.device.replies.push_back({});  // nothing waits for the write's flush
        }
        link.device.replies.push_back(c.reply);
        EXPECT_EQ(c.command(link.state), c.result) << c.what;
        EXPECT_EQ(link.device.events_text(), c.events) << c.what;
    }
}

TEST(LinkCommands, NoLinkUsesTheSpiForm) {
    Link link(options_for(sim::presets::full_featured(), Wiring::SpiAdapter));
    ASSERT_EQ(detect_adapter(link.state), 0);
    restart_controller(link.state);
    ASSERT_EQ(probe_device(link.state), kDeviceCodeVarlo);
    ASSERT_EQ(link.state.link_mode, LinkMode::NoLink);
    EXPECT_EQ(read_param_byte(link.state, 30), link.sim.controller().cell(30));
    EXPECT_EQ(link.log(), "spi probe -> FC\nspi probe -> FC\nspi read 1E -> 10\n");
}

TEST(LinkCommands, UnansweredUartReadWaitsItsWholeTotalTimeoutOnce) {
    Link link(options_for(sim::presets::full_featured(), Wiring::UartLink));
    ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
    link.sim.controller().config().handshake = sim::HandshakeMode::NeverAnswers;

    uint64_t start = link.sim.now_ns();
    EXPECT_EQ(read_param_byte(link.state, 12), 0x20);
    EXPECT_GE(link.elapsed_ms(start), 400.0);
    EXPECT_LT(link.elapsed_ms(start), 402.0);
    EXPECT_TRUE(link.state.reply_missing);

    // The controller is out of reach: further reads send nothing and wait for nothing until the
    // next connection.
    link.clear_logs();
    start = link.sim.now_ns();
    EXPECT_EQ(read_param_byte(link.state, 13), 0x20);
    EXPECT_LT(link.elapsed_ms(start), 1.0);
    EXPECT_EQ(link.trace({LineSource::Tx}), "");
}

TEST(LinkCommands, AfterAWritesFlushAnUnansweredReadWaits100Ms) {
    Link link(options_for(sim::presets::full_featured(), Wiring::UartLink));
    ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
    link.sim.controller().config().handshake = sim::HandshakeMode::NeverAnswers;
    EXPECT_EQ(write_param_byte(link.state, 14, 5), 1);
    const uint64_t start = link.sim.now_ns();
    EXPECT_EQ(read_param_byte(link.state, 12), 0x20);
    EXPECT_GE(link.elapsed_ms(start), 100.0);
    EXPECT_LT(link.elapsed_ms(start), 102.0);
}

TEST(LinkCommands, UartWriteFlushesAStaleReplyFirst) {
    Link link(options_for(sim::presets::full_featured(), Wiring::UartLink));
    ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
    // A read whose reply nobody took: its bytes wait in the port's buffer.
    send_link_byte(link.state, kCommandRead);
    send_link_byte(link.state, 12);
    link.sim.clock().pass_ms(20);
    EXPECT_EQ(write_param_byte(link.state, 19, 42), 0);
    EXPECT_EQ(link.sim.controller().cell(19), 42);
}

TEST(LinkCommands, WriteMismatchIsReportedOnceByTheCheckedForm) {
    for (Wiring wiring : {Wiring::UartLink, Wiring::SpiAdapter}) {
        Link link(options_for(wiring));
        ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
        link.sim.controller().faults().stuck_cell = 20;
        EXPECT_EQ(write_param_byte_checked(link.state, 19, 7), 0);
        EXPECT_TRUE(link.desktop.messages().empty());
        const int other = link.sim.controller().cell(20) ^ 0x02;
        EXPECT_EQ(write_param_byte_checked(link.state, 20, other), 1);
        ASSERT_EQ(link.desktop.messages().size(), 1u);
        EXPECT_EQ(link.desktop.messages()[0].text, "Schreibfehler!");
        EXPECT_EQ(link.desktop.messages()[0].caption, "Error!");
    }
}

TEST(LinkCommands, ProgramPageReportsAnotherPageNumber) {
    for (Wiring wiring : {Wiring::UartLink, Wiring::SpiAdapter}) {
        Link link(options_for(wiring));
        ASSERT_EQ(connect_controller(link.state), ConnectResult::Connected);
        link.sim.controller().faults().page_remap = sim::PageRemap{3, 4};
        select_page(link.state, 3);
        load_page_byte(link.state, 0, 0x11);
        EXPECT_EQ(program_page(link.state, 3), 1);
        // Page numbers are compared in full: 259 is not 3, though its low byte is.
        link.sim.controller().faults().page_remap.reset();
        select_page(link.state, 259);
        EXPECT_EQ(program_page(link.state, 259), 1);
    }
}

}  // namespace
}  // namespace vl
