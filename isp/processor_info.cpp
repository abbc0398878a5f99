#include "isp/processor_info.h"

#include <cstdio>
#include <string>

#include "controller/command_frame.h"
#include "core/message_box.h"
#include "isp/isp_texts.h"
#include "isp/programming_session.h"
#include "line/adapter.h"
#include "line/spi_transfer.h"
#include "link/link_session.h"

namespace vl {
namespace {

uint8_t read_chip_byte(ProgramState& state, uint16_t first_word) {
    spi_transfer_word(state, first_word);
    return static_cast<uint8_t>(spi_transfer_word(state, 0x0000) & 0xFFU);
}

// Appends the formatted line; one that starts with a line feed is written over the final line
// feed of text, so that no blank line stands between them.
void append_over_final_line_feed(std::string& text, Text format, uint8_t value) {
    char line[32];
    std::snprintf(line, sizeof line, format.c_str(), static_cast<unsigned>(value));
    if (!text.empty() && text.back() == '\n' && line[0] == '\n') {
        text.pop_back();
    }
    text += line;
}

// The name of a chip's fact as its line of the processor info begins: the line up to its colon
// ("Vendor Code" of "Vendor Code: %02X\n", "Fuse HB" of "\nFuse HB: %02X\n").
std::string_view fact_name(Text line) {
    std::string_view name = line;
    name.remove_prefix(name.find_first_not_of('\n'));
    return name.substr(0, name.find(':'));
}

bool on_spi_link(ProgramState& state, DialogWindow& main_window) {
    if (state.link_mode == LinkMode::SpiLink) {
        return true;
    }
    refuse_in(state, main_window, Failure::NotAvailable, isp_text::kSpiOnly, kCaptionError);
    finish_status(state, kBlank);
    return false;
}

// The firmware's probe between the sessions: true only for this controller.
bool varlo_answers(ProgramState& state, DialogWindow& main_window) {
    const uint8_t code = probe_device(state);
    if (code == kDeviceCodeVarlo) {
        return true;
    }
    if (is_other_device(code)) {
        refuse(state, Failure::WrongDevice, isp_text::kNotVarloTork4, kCaptionErrorLoud);
    } else {
        // Nothing usable answered: said as the window's other failed connections say it.
        refuse_in(state, main_window, Failure::NoAnswer, kNoConnection, kCaptionError);
    }
    finish_status(state, kBlank);
    return false;
}

}  // namespace

std::array<ChipFact, 6> chip_fact_lines(const ChipFacts& chip) {
    return {{{fact_name(isp_text::kVendorCodeSlot), chip.signature[0]},
             {fact_name(isp_text::kPartFamilySlot), chip.signature[1]},
             {fact_name(isp_text::kPartNumberSlot), chip.signature[2]},
             {fact_name(isp_text::kLockBitsLine), chip.lock_bits},
             {fact_name(isp_text::kFuseHighLine), chip.fuse_high},
             {fact_name(isp_text::kFuseLowLine), chip.fuse_low}}};
}

void complete_processor_info(std::string& text, uint8_t lock_bits, uint8_t fuse_high,
                             uint8_t fuse_low) {
    write_info_slot(text, kInfoEchoSlot, "\n");
    append_over_final_line_feed(text, isp_text::kLockBitsLine, lock_bits);
    append_over_final_line_feed(text, isp_text::kFuseHighLine, fuse_high);
    append_over_final_line_feed(text, isp_text::kFuseLowLine, fuse_low);
}

void show_processor_info(ProgramState& state, DialogWindow& main_window) {
    state.current_window = &main_window;
    if (!adapter_present(state, main_window) || !connect_for_command(state, main_window) ||
        !on_spi_link(state, main_window)) {
        return;
    }
    show_status_busy(state, kStatusConnecting);
    finish_status(state, kBlank);
    if (open_programming_session(state) != 0) {
        // The session's own text stays unshown, and the StatusField keeps what it put there.
        refuse(state, Failure::NoAnswer, kNoConnection, kCaptionErrorLoud);
        return;
    }
    restart_controller(state);
    if (!varlo_answers(state, main_window)) {
        return;
    }
    if (open_programming_session(state) != 0) {
        refuse_and_clear_status(state, Failure::NoAnswer, kNoConnection, kCaptionErrorLoud);
        return;
    }
    const uint8_t fuse_high = read_chip_byte(state, kReadFuseHighWord);
    const uint8_t fuse_low = read_chip_byte(state, kReadFuseLowWord);
    const uint8_t lock_bits = read_chip_byte(state, kReadLockBitsWord);
    const ProgrammingSession& session = state.programming;
    state.outcome.chip = ChipFacts{{session.vendor_code, session.part_family, session.part_number},
                                   lock_bits,
                                   fuse_high,
                                   fuse_low};
    std::string& text = state.programming.processor_info_text;
    complete_processor_info(text, lock_bits, fuse_high, fuse_low);
    finish_status(state, kBlank);
    show_box(state, nullptr, text, isp_text::kCaptionInfo);
}

}  // namespace vl
