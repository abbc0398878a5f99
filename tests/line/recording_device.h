#pragma once
// A serial device for the line-layer tests: every call is recorded as a short token, and the
// modem status is scripted.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial_device.h"

namespace vl::test {

class RecordingDevice : public SerialDevice {
  public:
    bool open(const std::string& name) override {
        record("open " + name);
        opened = openable;
        return opened;
    }
    void close() override {
        record("close");
        opened = false;
    }
    bool is_open() const override { return opened; }
    bool get_line_settings(LineSettings& s) override {
        s = settings;
        return get_settings_ok;
    }
    bool set_line_settings(const LineSettings& s) override {
        record("settings " + std::to_string(s.baud_rate));
        if (set_settings_ok) {
            settings = s;
        }
        return set_settings_ok;
    }
    bool set_read_timeouts(const ReadTimeouts& t) override {
        record("timeouts " + std::to_string(t.total_constant_ms));
        return set_timeouts_ok && t.total_constant_ms != refused_total_ms;
    }
    bool set_dtr(bool level) override { return line("DTR", level); }
    bool set_rts(bool level) override { return line("RTS", level); }
    bool set_break(bool on) override { return line("BRK", on); }
    bool get_modem_status(uint32_t& status) override {
        ++status_reads;
        if (on_status_read) {
            on_status_read();
        }
        if (!opened) {
            return false;
        }
        if (record_samples) {
            record("sample");
        }
        status = modem_status;
        return true;
    }
    // Each read takes the next scripted reply (or nothing), cut to the count asked for.
    std::size_t read(uint8_t* data, std::size_t n) override {
        record("read " + std::to_string(n));
        if (replies.empty()) {
            return 0;
        }
        const std::vector<uint8_t> reply = std::move(replies.front());
        replies.pop_front();
        const std::size_t count = std::min(n, reply.size());
        std::copy_n(reply.begin(), count, data);
        return count;
    }
    std::size_t write(const uint8_t* data, std::size_t n) override {
        record("write " + std::to_string(data[0]));
        return opened ? n : 0;
    }

    // The recorded calls, one a line.
    std::string events_text() const {
        std::string text;
        for (const auto& e : events) {
            text += e + "\n";
        }
        return text;
    }

    bool openable = true;
    bool opened = false;
    bool get_settings_ok = true;
    bool set_settings_ok = true;
    bool set_timeouts_ok = true;
    uint32_t refused_total_ms = UINT32_MAX;  // set_read_timeouts fails for this total constant
    bool record_samples = false;
    uint32_t modem_status = 0;
    long status_reads = 0;
    std::function<void()> on_status_read;
    std::deque<std::vector<uint8_t>> replies;
    LineSettings settings{9600};
    std::vector<std::string> events;
    // When set, line events carry the time of this tick counter, relative to stamp_origin.
    const uint32_t* stamp_ms = nullptr;
    uint32_t stamp_origin = 0;
    // When set, line events carry the number of status reads so far: the delay-unit clock.
    bool stamp_status_reads = false;

  private:
    // A call on a closed device is recorded too (marked), so a test sees that it was made.
    bool line(const char* name, bool level) {
        record(std::string(name) + (level ? "1" : "0") + (opened ? "" : " closed"));
        return opened;
    }
    void record(std::string event) {
        if (stamp_ms != nullptr) {
            event += "@" + std::to_string(*stamp_ms - stamp_origin);
        }
        if (stamp_status_reads) {
            event += "@" + std::to_string(status_reads);
        }
        events.push_back(std::move(event));
    }
};

}  // namespace vl::test
