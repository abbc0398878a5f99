#include "isp/programming_session.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/message_box.h"
#include "isp/isp_texts.h"
#include "line/adapter.h"
#include "line/serial_port.h"
#include "line/spi_transfer.h"
#include "line/timing.h"

namespace vl {
namespace {

// The resynchronising clock pulse: 2 ms low, 2 ms high, 2 ms low.
constexpr uint32_t kResyncPulsePhaseMs = 2;

uint8_t echo_of(const ProgramState& state) {
    return static_cast<uint8_t>(state.programming.enable_echo_word >> 8);
}

bool echoed(const ProgramState& state) {
    return echo_of(state) == kProgrammingEnableEcho;
}

bool is_accepted_family(uint8_t family) {
    return family >= kFirstAcceptedFamily && family <= kLastAcceptedFamily;
}

std::string hex_line(Text format, uint8_t value) {
    char text[kInfoSlotWidth + 1];
    std::snprintf(text, sizeof text, format.c_str(), static_cast<unsigned>(value));
    return text;
}

// The session's failure: its message, then the processor info text as it stands.
void fail_with_info(ProgramState& state, std::string_view message) {
    state.last_error_text = message;
    state.last_error_text += state.programming.processor_info_text;
}

// Steps after a first Programming Enable that was not echoed with an accepted family: a new
// reset, and resynchronisation when it is still not echoed. A chip found by an earlier session
// is not resynchronised before the long reset pulse.
void get_echo(ProgramState& state) {
    // The port opened for the first pulse a moment ago; a failure here shows as no echo.
    static_cast<void>(isp_reset_pulse_short(state));
    programming_enable(state);
    if (!echoed(state) && !state.programming.device_answered) {
        resync_programming(state);
    }
    if (!echoed(state)) {
        static_cast<void>(isp_reset_pulse_long(state));
        static_cast<void>(isp_reset_pulse_short(state));
        if (programming_enable(state) != kProgrammingEnableEcho) {
            resync_programming(state);
        }
    }
}

// Judges the family of a signature read after the echo; a locked chip is read once more.
int judge_family(ProgramState& state, uint8_t family) {
    ProgrammingSession& session = state.programming;
    if (is_accepted_family(family)) {
        session.device_answered = true;
        return 0;
    }
    if (family == kLockedFamily) {
        static_cast<void>(isp_reset_pulse_short(state));
        // Read whatever the enable gives: a chip that stays locked answers 0x01 again.
        programming_enable(state);
        family = read_signature(state);
        if (family == kLockedFamily) {
            fail_with_info(state, isp_text::kDeviceLocked);
            session.device_answered = true;
            return kSessionLocked;
        }
        // The second reading is not checked against the accepted range again.
    }
    if (family == kErasedFamily) {
        // A warning, not a refusal: the session goes on; the outcome still tells of it.
        show_failure_box(state, Failure::ChipErased, nullptr, isp_text::kDeviceCodeErased,
                         isp_text::kCaptionWarning);
        session.device_answered = true;
        return 0;
    }
    fail_with_info(state, isp_text::kUnknownDeviceCode);
    session.device_answered = false;
    return 1;
}

}  // namespace

void write_info_slot(std::string& text, std::size_t slot, std::string_view content) {
    text.erase(std::min(text.size(), slot * kInfoSlotWidth));
    text += content;
}

uint8_t programming_enable(ProgramState& state) {
    spi_transfer_word(state, kProgrammingEnableWord);
    state.programming.enable_echo_word = spi_transfer_word(state, 0x0000);
    return echo_of(state);
}

void resync_programming(ProgramState& state) {
    for (int attempt = 0; attempt < kResyncAttempts && !echoed(state); ++attempt) {
        if (programming_enable(state) == kProgrammingEnableEcho) {
            return;
        }
        wait_ms(state, kResyncPulsePhaseMs);
        set_clock(state, 1);
        wait_ms(state, kResyncPulsePhaseMs);
        set_clock(state, 0);
        wait_ms(state, kResyncPulsePhaseMs);
    }
}

uint8_t read_signature(ProgramState& state) {
    ProgrammingSession& session = state.programming;
    uint8_t* const bytes[] = {&session.vendor_code, &session.part_family, &session.part_number};
    for (uint32_t b = 0; b < 3; ++b) {
        spi_transfer_word(state, kReadSignatureWord);
        *bytes[b] = static_cast<uint8_t>(spi_transfer_word(state, b << 8) & 0xFFU);
    }
    std::string& text = session.processor_info_text;
    write_info_slot(text, 0, hex_line(isp_text::kVendorCodeSlot, session.vendor_code));
    write_info_slot(text, 1, hex_line(isp_text::kPartFamilySlot, session.part_family));
    write_info_slot(text, 2, hex_line(isp_text::kPartNumberSlot, session.part_number));
    write_info_slot(text, kInfoEchoSlot, isp_text::kEchoReceivedSlot);
    return session.part_family;
}

int open_programming_session(ProgramState& state) {
    ProgrammingSession& session = state.programming;
    if (detect_adapter(state) != 0) {
        return 1;
    }
    show_status_line(state, isp_text::kConnecting);
    state.received_value = 0;
    session.enable_echo_word = 0;
    if (isp_reset_pulse_short(state) != 0) {
        state.last_error_text = kComInitError;
        return 1;
    }
    session.processor_info_text.clear();
    if (programming_enable(state) == kProgrammingEnableEcho) {
        session.device_answered = true;
        if (is_accepted_family(read_signature(state))) {
            return 0;
        }
    }
    get_echo(state);
    if (!echoed(state)) {
        fail_with_info(state, isp_text::kNoConnection);
        session.device_answered = false;
        return 1;
    }
    return judge_family(state, read_signature(state));
}

}  // namespace vl
