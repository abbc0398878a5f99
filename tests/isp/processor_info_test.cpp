// Menu item "Prozessor-Info" through the main window's command table, against the simulated
// adapter, controller and chip in virtual time: the boxes, the StatusField, and the serial
// programming read back from the line trace.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controller/command_frame.h"
#include "isp/processor_info.h"
#include "resources/texts.h"
#include "sim/controller_presets.h"
#include "tests/isp/isp_fixture.h"
#include "tests/support/german_text.h"
// The main window's handler over the shell's command table, as the parameter tests run it.
#include "tests/params/params_rig.h"

namespace vl::test {
namespace {

// The main form, calling a test's hook each time a programming-mode session starts (its
// "connecting...." is painted, padded as a status line): the moment to change what sits on the
// adapter. The command's own status, which reads the same in English, starts no session.
class SessionWatchingForm : public headless::HeadlessForm {
  public:
    using HeadlessForm::HeadlessForm;
    std::function<void(int session)> on_session_start;

    void repaint() override {
        HeadlessForm::repaint();
        const std::string status = item_text(ids::kStatusField);
        if (status.starts_with("connecting....") && status != std::string_view(kStatusConnecting) &&
            on_session_start) {
            on_session_start(++sessions_);
        }
    }

  private:
    int sessions_ = 0;
};

sim::SimOptions spi_controller_with(const sim::ProgrammingChip& chip) {
    sim::SimOptions options;
    options.controller = sim::presets::spi_only();
    options.controller.chip = chip;
    return options;
}

struct InfoRig {
    explicit InfoRig(sim::SimOptions options) : program(std::move(options)) {
        program.state.main_window = &form;
        form.init();
    }
    void choose_processor_info() { form.choose_menu(ids::kMenuProcessorInfo); }
    std::string status() const { return form.item_text(ids::kStatusField); }
    bool status_enabled() const { return form.is_enabled(ids::kStatusField); }
    // "caption: text|" of every box, with "(main)" where the main window owns it.
    std::string boxes() const { return box_lines(program.desktop, "|\n", &form); }

    IspProgram program;
    MainWindowHandler handler{program.state, PortAtStart::GivenByFrontEnd};
    SessionWatchingForm form{ids::kMainDialog, &handler};
};

sim::ProgrammingChip atmega8() {
    sim::ProgrammingChip chip;
    chip.fuse_high = 0xC1;
    chip.fuse_low = 0x3F;
    chip.lock_bits = 0xFC;
    return chip;
}

TEST(ProcessorInfo, ShowsSignatureOfTheSecondSessionLockBitsAndFusesInSevenLines) {
    InfoRig rig(spi_controller_with(atmega8()));
    rig.form.on_session_start = [&](int session) {
        if (session == 2) {
            rig.program.chip().signature[2] = 0x08;
        }
    };
    rig.choose_processor_info();
    const std::string info =
        "Vendor Code: 1E\nPart Family: 93\nPart Number: 08\n\nLockbits: FC\nFuse HB: C1\n"
        "Fuse LB: 3F\n";
    EXPECT_EQ(rig.boxes(), "Info:: " + info + "|\n");
    // The same facts as numbers in the command's outcome.
    const ChipFacts facts{{0x1E, 0x93, 0x08}, 0xFC, 0xC1, 0x3F};
    EXPECT_EQ(rig.program.state.outcome.chip, facts);
    EXPECT_EQ(rig.program.state.outcome.failure, Failure::None);
    // The connection's probes, then the two sessions with the firmware restarted and probed
    // between them, then the fuse and lock reads.
    const std::string session = "reset pulse 1 ms\n" + kEnableLine + kSignatureLines;
    EXPECT_EQ(rig.program.lines(), "FE\nFE\ncontroller runs\nFEFE\n" + session +
                                       "controller runs\nFEFE\n" + session +
                                       "5808 0000\n5000 0000\n5800 0000\n");
    EXPECT_EQ(rig.status(), " ");
    EXPECT_FALSE(rig.status_enabled());
    // The chip is left held in reset, in programming mode.
    EXPECT_TRUE(rig.program.sim.controller().programming().in_programming_mode());
}

TEST(ProcessorInfo, InfoTextCompletesTheSessionsText) {
    std::string text = "Vendor Code: 1E\nPart Family: 93\nPart Number: 07\nEcho 53 received";
    complete_processor_info(text, 0x3F, 0xD9, 0xE1);
    EXPECT_EQ(text,
              "Vendor Code: 1E\nPart Family: 93\nPart Number: 07\n\nLockbits: 3F\nFuse HB: D9\n"
              "Fuse LB: E1\n");
}

TEST(ProcessorInfo, RefusedOverTheUartLinkWithoutProgrammingMode) {
    sim::SimOptions options;
    options.wiring = sim::Wiring::UartLink;
    InfoRig rig(options);
    rig.choose_processor_info();
    EXPECT_EQ(rig.boxes(), "Error (main): nur verfügbar über SPI-Schnittstelle|\n");
    EXPECT_EQ(rig.program.lines().find("reset pulse"), std::string::npos);
    EXPECT_EQ(rig.program.chip_log(), "");
    EXPECT_EQ(rig.status(), " ");
    EXPECT_FALSE(rig.status_enabled());
}

// What sits on the adapter when the firmware is probed between the sessions.
TEST(ProcessorInfo, ProbeBetweenTheSessions) {
    struct Case {
        uint8_t code;
        std::string boxes;
    };
    const Case cases[] = {
        {0xFD, "ERROR!: angeschlossenes Gerät ist kein Varlo-Tork4!|\n"},
        {0xFA, "ERROR!: angeschlossenes Gerät ist kein Varlo-Tork4!|\n"},
        {0x00, "Error (main): Keine Verbindung!|\n"},
        {0xFF, "Error (main): Keine Verbindung!|\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        InfoRig rig(spi_controller_with(atmega8()));
        rig.form.on_session_start = [&](int session) {
            if (session == 1) {
                rig.program.sim.controller().config().device_code = c.code;
            }
        };
        rig.choose_processor_info();
        EXPECT_EQ(rig.boxes(), c.boxes);
        // The chip was read in programming mode once only.
        EXPECT_EQ(rig.program.chip_log(),
                  "enable -> 53\nsignature 00 -> 1E\nsignature 01 -> 93\nsignature 02 -> 07\n");
        EXPECT_EQ(rig.status(), " ");
        EXPECT_FALSE(rig.status_enabled());
    }
}

TEST(ProcessorInfo, FailedSessions) {
    sim::ProgrammingChip locked = atmega8();
    locked.locked_readings = sim::kLockedForever;
    {
        SCOPED_TRACE("locked chip in the first session: the box alone, the firmware not restarted");
        InfoRig rig(spi_controller_with(locked));
        rig.choose_processor_info();
        EXPECT_EQ(rig.boxes(), "ERROR!: Keine Verbindung!|\n");
        // The only restart is the connection's.
        const std::string lines = rig.program.lines();
        EXPECT_EQ(lines.find("controller runs"), lines.rfind("controller runs"));
        // The StatusField keeps the session's text.
        EXPECT_TRUE(rig.status().starts_with("connecting...."));
    }
    {
        SCOPED_TRACE("a chip that stops answering in the second session");
        InfoRig rig(spi_controller_with(atmega8()));
        rig.form.on_session_start = [&](int session) { rig.program.chip().answers = session == 1; };
        rig.choose_processor_info();
        EXPECT_EQ(rig.boxes(), "ERROR!: Keine Verbindung!|\n");
        EXPECT_EQ(rig.status(), " ");
        EXPECT_FALSE(rig.status_enabled());
    }
}

TEST(ProcessorInfo, ErasedChipWarnsInEachSessionAndGoesOn) {
    sim::ProgrammingChip erased;
    erased.signature = {0xFF, 0xFF, 0xFF};
    InfoRig rig(spi_controller_with(erased));
    rig.choose_processor_info();
    EXPECT_EQ(rig.boxes(),
              "Warning:: Device Code erased!\n\n|\nWarning:: Device Code erased!\n\n|\n"
              "Info:: Vendor Code: FF\nPart Family: FF\nPart Number: FF\n\nLockbits: FF\n"
              "Fuse HB: C1\nFuse LB: 3F\n|\n");
}

TEST(ProcessorInfo, MissingAdapterIsToldInTheMainWindow) {
    sim::SimOptions options;
    options.adapter_present = false;
    InfoRig rig(options);
    rig.choose_processor_info();
    EXPECT_EQ(rig.boxes(), "Error (main): No Adaptor found at COM1\n|\n");
    EXPECT_EQ(rig.status(), " ");
    EXPECT_FALSE(rig.status_enabled());
    EXPECT_EQ(rig.program.lines(), "");
}

// The command in English: its refusals are the English ones, and the chip's facts read as they
// always have (their lines were English from the start), slot for slot.
TEST(ProcessorInfo, InEnglish) {
    struct Case {
        const char* name;
        sim::SimOptions options;
        std::function<void(InfoRig&, int session)> on_session;
        std::string boxes;
    };
    sim::SimOptions uart;
    uart.wiring = sim::Wiring::UartLink;
    sim::ProgrammingChip erased = atmega8();
    erased.signature = {0xFF, 0xFF, 0xFF};
    const auto device_after_first_session = [](uint8_t code) {
        return [code](InfoRig& rig, int session) {
            if (session == 1) {
                rig.program.sim.controller().config().device_code = code;
            }
        };
    };
    const auto nothing = [](InfoRig&, int) {};
    const Case cases[] = {
        {"over the UART link", uart, nothing,
         "Error (main): only available over the SPI interface|\n"},
        {"another device", spi_controller_with(atmega8()), device_after_first_session(0xFD),
         "ERROR!: The connected device is not a Varlo-Tork4!|\n"},
        {"no answer to the probe", spi_controller_with(atmega8()), device_after_first_session(0x00),
         "Error (main): No connection!|\n"},
        {"a session fails", spi_controller_with(atmega8()),
         [](InfoRig& rig, int session) { rig.program.chip().answers = session == 1; },
         "ERROR!: No connection!|\n"},
        {"the facts", spi_controller_with(atmega8()), nothing,
         "Info:: Vendor Code: 1E\nPart Family: 93\nPart Number: 07\n\nLockbits: FC\n"
         "Fuse HB: C1\nFuse LB: 3F\n|\n"},
        {"an erased chip", spi_controller_with(erased), nothing,
         "Warning:: Device Code erased!\n\n|\nWarning:: Device Code erased!\n\n|\n"
         "Info:: Vendor Code: FF\nPart Family: FF\nPart Number: FF\n\nLockbits: FC\n"
         "Fuse HB: C1\nFuse LB: 3F\n|\n"},
    };
    LanguageScope english(Language::English);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InfoRig rig(c.options);
        rig.form.on_session_start = [&](int session) { c.on_session(rig, session); };
        rig.choose_processor_info();
        EXPECT_EQ(rig.boxes(), c.boxes);
        EXPECT_EQ(test::german_in(rig.boxes()), "");
        EXPECT_EQ(rig.status(), " ");
    }
}

}  // namespace
}  // namespace vl::test
