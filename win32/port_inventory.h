#pragma once
// The COM ports of this machine as Windows lists them (SetupAPI, the Ports device class): the
// name of each and what is behind it.

#include <string>
#include <vector>

namespace vl::win32 {

struct ComPortFacts {
    std::string name;           // "COM5"
    std::string friendly_name;  // "USB Serial Port (COM5)"
    // Of a USB adapter, from its hardware id "USB\VID_0403&PID_6001"; "" otherwise.
    std::string vendor_id;      // "0403"
    std::string product_id;     // "6001"
    std::string serial_number;  // from its instance id "USB\VID_0403&PID_6001\A1B2C3"
};

// The ports present now, in the order Windows lists them.
std::vector<ComPortFacts> list_com_ports();

// The USB vendor and product id of a hardware id ("USB\VID_0403&PID_6001&REV_0600"), and the
// serial number of an instance id ("USB\VID_0403&PID_6001\A1B2C3"; "" when the last part is
// one Windows made up, with '&' in it).
void read_usb_ids(const std::string& hardware_id, ComPortFacts& facts);
std::string serial_number_of(const std::string& instance_id);

}  // namespace vl::win32
