#include "win32/port_inventory.h"

#include <windows.h>
// windows.h first: the setup API needs its types.
#include <devguid.h>
#include <setupapi.h>

#include <cctype>

#include "win32/wide_text.h"

namespace vl::win32 {
namespace {

std::string registry_property(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t buffer[512] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, &type,
                                           reinterpret_cast<BYTE*>(buffer), sizeof buffer - 2,
                                           nullptr)) {
        return {};
    }
    // A multi-string (the hardware ids) yields its first string, the most exact one.
    return to_utf8(buffer);
}

// The port's name, as its driver keeps it in the device's registry key ("PortName").
std::string port_name_of(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    const HKEY key =
        SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) {
        return {};
    }
    wchar_t name[64] = {};
    DWORD size = sizeof name - 2;
    DWORD type = 0;
    const LONG read =
        RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_SZ ? to_utf8(name) : std::string();
}

std::string instance_id_of(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    wchar_t id[512] = {};
    return SetupDiGetDeviceInstanceIdW(devices, &device, id, 511, nullptr) ? to_utf8(id)
                                                                           : std::string();
}

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The four hex digits after key ("VID_") in id, "" when there are none.
std::string hex_field(const std::string& id, const std::string& key) {
    const std::size_t at = id.find(key);
    if (at == std::string::npos || at + key.size() + 4 > id.size()) {
        return {};
    }
    const std::string digits = id.substr(at + key.size(), 4);
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return {};
        }
    }
    return digits;
}

}  // namespace

void read_usb_ids(const std::string& hardware_id, ComPortFacts& facts) {
    const std::string id = upper(hardware_id);
    if (id.rfind("USB\\", 0) != 0 && id.rfind("FTDIBUS\\", 0) != 0) {
        return;
    }
    facts.vendor_id = hex_field(id, "VID_");
    facts.product_id = hex_field(id, "PID_");
    if (facts.vendor_id.empty() || facts.product_id.empty()) {
        facts.vendor_id.clear();
        facts.product_id.clear();
    }
}

std::string serial_number_of(const std::string& instance_id) {
    const std::size_t last = instance_id.rfind('\\');
    if (last == std::string::npos || upper(instance_id).rfind("USB\\", 0) != 0) {
        return {};
    }
    const std::string part = instance_id.substr(last + 1);
    return part.find('&') == std::string::npos ? part : std::string();
}

std::vector<ComPortFacts> list_com_ports() {
    std::vector<ComPortFacts> ports;
    const HDEVINFO devices =
        SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) {
        return ports;
    }
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        ComPortFacts facts;
        facts.name = port_name_of(devices, device);
        if (facts.name.rfind("COM", 0) != 0) {
            continue;  // a printer port (LPT1) of the same class
        }
        facts.friendly_name = registry_property(devices, device, SPDRP_FRIENDLYNAME);
        read_usb_ids(registry_property(devices, device, SPDRP_HARDWAREID), facts);
        if (!facts.vendor_id.empty()) {
            facts.serial_number = serial_number_of(instance_id_of(devices, device));
        }
        ports.push_back(std::move(facts));
    }
    SetupDiDestroyDeviceInfoList(devices);
    return ports;
}

}  // namespace vl::win32
