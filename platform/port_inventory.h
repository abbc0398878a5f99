#pragma once
// What the system knows about its serial devices, for telling a user why a port does not open
// and for moving a COM name onto a USB adapter: the adapters plugged in now, the device behind
// each COM name, who may use a device and who holds it. Implemented over /dev, /sys and /proc
// in posix/; the subsystems reach those only through this.

#include <string>
#include <string_view>
#include <vector>

namespace vl {

// A serial device that the system lists under /dev/serial/by-id (USB adapters, mostly).
struct SerialAdapter {
    std::string by_id_path;   // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"
    std::string device_path;  // the device node it leads to, "/dev/ttyUSB0"
    // What the USB device says of itself; each "" when it says nothing.
    std::string manufacturer;   // "FTDI"
    std::string product;        // "FT232R USB UART"
    std::string serial_number;  // "A1B2C3"
    std::string vendor_id;      // "0403", four hex digits
    std::string product_id;     // "6001"
};

// A process that has a device open or locked.
struct DeviceHolder {
    int pid = 0;
    std::string program;  // its command name, "minicom"; "" when it cannot be read

    bool operator==(const DeviceHolder&) const = default;
};

// Who may use a device, and who does.
struct DeviceFacts {
    bool exists = false;
    std::string group;           // the group the device belongs to, "dialout"; "" when unknown
    bool group_may_use = false;  // that group may read and write it
    bool may_open = false;       // this user may read and write it now
    std::string user_name;       // this user's login name, "" when unknown
    bool in_group_now = false;   // this process runs with the device's group
    // The group database names this user in the device's group: a membership added since the
    // login, when in_group_now is false, that takes effect at the next login.
    bool listed_in_group = false;
    std::vector<DeviceHolder> holders;  // processes that hold it locked or open, by pid
};

// The call a SerialDevice names in its last error when the file that moves the port names onto
// devices refused to give one (see PortInventory::port_map_problem).
inline constexpr std::string_view kPortMapCall = "vlsetup.ports";

class PortInventory {
  public:
    virtual ~PortInventory() = default;

    // The adapters plugged in now, by their by-id names in name order.
    virtual std::vector<SerialAdapter> serial_adapters() const = 0;
    // The device that port_name ("COM1" .. "COM8") opens now; "" for any other name.
    virtual std::string device_path_for(const std::string& port_name) const = 0;
    // What keeps the file that moves port names onto devices from being used (a link or a FIFO
    // in its place, a line it ignores), so that no port name opens; "" when nothing does.
    virtual std::string port_map_problem() const { return {}; }
    // The facts about the device at path (a link such as a by-id name is followed).
    virtual DeviceFacts device_facts(const std::string& path) const = 0;
    // True when something is there at path, followed if a link: the quick part of the facts.
    virtual bool device_exists(const std::string& path) const = 0;

    // Moves port_name onto device_path in the ports file, keeping every other line of it.
    // 0 when it is saved; 1 with the reason in `reason` (in the system's words) when not.
    [[nodiscard]] virtual int assign_port(const std::string& port_name,
                                          const std::string& device_path, std::string& reason) = 0;
};

}  // namespace vl
