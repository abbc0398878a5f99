#include "sim/usb_converter.h"

namespace vl::sim::usb_presets {
namespace {

// A control request and its answer on a full-speed bus: a large part of a 1 ms frame.
constexpr uint64_t kRequestNs = 500'000;
constexpr uint64_t kLowLatencyPeriodNs = 1'000'000;
constexpr uint64_t kDefaultPeriodNs = 16'000'000;

}  // namespace

UsbConverter typical_low_latency() {
    return UsbConverter{kRequestNs, kRequestNs, kLowLatencyPeriodNs};
}

UsbConverter typical_default_latency() {
    return UsbConverter{kRequestNs, kRequestNs, kDefaultPeriodNs};
}

}  // namespace vl::sim::usb_presets
