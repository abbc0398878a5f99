#pragma once
// The port under `measure --seconds N`: every call goes to the real port until the measurement
// has run long enough; from then on the motor's pulse line reads as still, so that the next
// counting window finds no pulse and the program ends the measurement its own way (the
// controller held in reset, which stops the motor).

#include "platform/forwarding_serial_device.h"

namespace vl::cli {

class QuietingPort : public ForwardingSerialDevice {
  public:
    using ForwardingSerialDevice::ForwardingSerialDevice;

    // From now on CTS stays where it is.
    void quiet_pulses() { quiet_ = true; }

    bool get_modem_status(uint32_t& status) override;
    bool get_cts_change_count(CtsChangeCount& count) override;

  private:
    bool quiet_ = false;
    bool held_cts_known_ = false;
    bool held_cts_on_ = false;
    CtsChangeCount held_count_{};
    bool held_count_known_ = false;
};

}  // namespace vl::cli
