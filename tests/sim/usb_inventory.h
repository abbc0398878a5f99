#pragma once
// The system's view of COM1 for tests behind the simulated USB converter: the converter plugged
// in as /dev/ttyUSB0.

#include <string>
#include <vector>

#include "platform/port_inventory.h"
#include "tests/support/ftdi_adapter.h"

namespace vl::sim::test {

class ConverterOnCom1 : public PortInventory {
  public:
    std::vector<SerialAdapter> serial_adapters() const override { return {vl::test::kFtdiAdapter}; }
    std::string device_path_for(const std::string& name) const override {
        return name == "COM1" ? "/dev/ttyUSB0" : "";
    }
    DeviceFacts device_facts(const std::string&) const override { return {}; }
    bool device_exists(const std::string&) const override { return true; }
    int assign_port(const std::string&, const std::string&, std::string&) override { return 1; }
};

}  // namespace vl::sim::test
