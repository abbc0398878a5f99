#pragma once
// The USB serial adapter the tests plug in: an FTDI FT232R as the system lists it, at
// /dev/ttyUSB0.

#include "platform/port_inventory.h"

namespace vl::test {

inline const SerialAdapter kFtdiAdapter{
    "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
    "/dev/ttyUSB0",
    "FTDI",
    "FT232R USB UART",
    "A1B2C3",
    "0403",
    "6001"};

}  // namespace vl::test
