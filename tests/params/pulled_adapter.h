#pragma once
// The simulated adapter taken away in the middle of a command, once the controller has decoded a
// given number of parameter reads: pulled out of the PC (the port vanishes, every call on it
// fails), or with its DSR loop gone (the port answers, DSR no longer follows DTR).

#include <cstddef>

#include "platform/forwarding_serial_device.h"
#include "sim/simulator.h"

namespace vl::test {

enum class AdapterLoss { PulledOut, DsrLoopGone };

class AdapterLostAfterReads : public ForwardingSerialDevice {
  public:
    AdapterLostAfterReads(sim::Simulator& sim, std::size_t reads, AdapterLoss loss)
        : ForwardingSerialDevice(sim.serial()), sim_(sim), reads_(reads), loss_(loss) {}

    bool get_modem_status(uint32_t& status) override {
        if (!lost_ && reads_decoded() >= reads_) {
            lost_ = true;
            if (loss_ == AdapterLoss::PulledOut) {
                sim_.options().port_present = false;
            } else {
                sim_.options().adapter_present = false;
            }
        }
        return ForwardingSerialDevice::get_modem_status(status);
    }

  private:
    std::size_t reads_decoded() {
        std::size_t reads = 0;
        for (const auto& record : sim_.controller().command_log()) {
            reads += record.kind == sim::CommandKind::Read ? 1 : 0;
        }
        return reads;
    }

    sim::Simulator& sim_;
    std::size_t reads_;
    AdapterLoss loss_;
    bool lost_ = false;
};

}  // namespace vl::test
