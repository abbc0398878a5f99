#include "tests/isp/programming_lines.h"

#include <cstdint>
#include <cstdio>

namespace vl::test {
namespace {

using sim::LineEvent;
using sim::LineSource;

// Bits further apart than this belong to different runs: within an instruction they follow
// each other by microseconds, the resynchronising pulse waits 2 ms.
constexpr uint64_t kRunGapNs = 1'000'000;
// A reset held high longer than the long programming-mode pulse lets the firmware run.
constexpr uint64_t kLongestPulseNs = 300'000'000;

class Decoder {
  public:
    void event(const LineEvent& event) {
        switch (event.source) {
            case LineSource::Open:
                opened_at_ = event.time_ns;
                just_opened_ = true;
                return;
            case LineSource::Dtr:
                dtr_ = event.value != 0;
                return;
            case LineSource::Rts:
                rts(event);
                return;
            case LineSource::Break:
                brk(event);
                return;
            default:
                return;
        }
    }

    std::string finish() {
        end_run();
        if (break_on_) {
            text_.insert(break_text_at_, "controller runs\n");
        }
        return text_;
    }

  private:
    void rts(const LineEvent& event) {
        const bool high = event.value != 0;
        // Opening the port raises RTS in the driver, not as a clock pulse of the program.
        const bool driver = just_opened_ && event.time_ns == opened_at_;
        if (high && !rts_ && !driver) {
            if (!bits_.empty() && event.time_ns - last_bit_ns_ > kRunGapNs) {
                end_run();
            }
            bits_.push_back(dtr_);
            last_bit_ns_ = event.time_ns;
        }
        rts_ = high;
        if (!driver) {
            just_opened_ = false;
        }
    }

    void brk(const LineEvent& event) {
        const bool on = event.value != 0;
        if (on == break_on_) {
            return;
        }
        end_run();
        if (on) {
            // The pulse is named where it began, once its length is known.
            break_from_ns_ = event.time_ns;
            break_text_at_ = text_.size();
        } else {
            const uint64_t length = event.time_ns - break_from_ns_;
            const std::string line =
                length > kLongestPulseNs
                    ? std::string("controller runs\n")
                    : "reset pulse " + std::to_string((length + 500'000) / 1'000'000) + " ms\n";
            text_.insert(break_text_at_, line);
        }
        break_on_ = on;
    }

    unsigned value_of(std::size_t from, std::size_t count) const {
        unsigned value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            value = (value << 1) | (bits_[from + i] ? 1U : 0U);
        }
        return value;
    }

    void end_run() {
        char word[8];
        const std::size_t n = bits_.size();
        if (n == 0) {
            return;
        }
        if (n == 1) {
            text_ += "clock pulse\n";
        } else if (n % 16 == 0) {
            for (std::size_t at = 0; at < n; at += 16) {
                std::snprintf(word, sizeof word, "%04X", value_of(at, 16));
                text_ += word;
                text_ += (at / 16) % 2 == 0 && at + 16 < n ? " " : "\n";
            }
        } else if (n % 8 == 0) {
            for (std::size_t at = 0; at < n; at += 8) {
                std::snprintf(word, sizeof word, "%02X", value_of(at, 8));
                text_ += word;
                text_ += at + 8 < n ? " " : "\n";
            }
        } else {
            text_ += std::to_string(n) + " bits\n";
        }
        bits_.clear();
    }

    std::string text_;
    std::vector<bool> bits_;
    uint64_t last_bit_ns_ = 0;
    uint64_t opened_at_ = 0;
    bool just_opened_ = false;
    bool dtr_ = false;
    bool rts_ = false;
    bool break_on_ = false;
    uint64_t break_from_ns_ = 0;
    std::size_t break_text_at_ = 0;
};

}  // namespace

std::string programming_lines(const std::vector<LineEvent>& events) {
    Decoder decoder;
    for (const LineEvent& event : events) {
        decoder.event(event);
    }
    return decoder.finish();
}

std::string repeated(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

}  // namespace vl::test
