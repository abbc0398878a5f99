// The pure rules of the Windows back end: which names open a port, what a Windows error means
// to the program, what a USB adapter's ids say, where a path's bare name begins.

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "controller/settings_file.h"
#include "win32/port_inventory.h"
#include "win32/system_error.h"
#include "win32/win32_serial_device.h"

namespace vl::win32 {
namespace {

TEST(Win32Names, PortNamesLeadToTheirDevice) {
    struct Case {
        std::string name;
        std::string from_file;     // COM1 to COM8 only
        std::string from_command;  // any COMn and \\.\ names too
    };
    // The number has to be 1 to 255 without a leading zero, the letters upper case, with nothing
    // after them. COM8 is the last name a settings file may give; COM9 gives a device only with
    // the second argument true.
    const Case cases[] = {
        {"COM1", "\\\\.\\COM1", "\\\\.\\COM1"},
        {"COM8", "\\\\.\\COM8", "\\\\.\\COM8"},
        {"COM9", "", "\\\\.\\COM9"},
        {"COM255", "", "\\\\.\\COM255"},
        {"COM256", "", ""},
        {"COM0", "", ""},
        {"COM05", "", ""},
        {"com5", "", ""},
        {"COM", "", ""},
        {"COM5 ", "", ""},
        {"\\\\.\\COM12", "", "\\\\.\\COM12"},
        {"/dev/ttyUSB0", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Win32SerialDevice::device_name_for(c.name, false), c.from_file) << c.name;
        EXPECT_EQ(Win32SerialDevice::device_name_for(c.name, true), c.from_command) << c.name;
    }
}

TEST(Win32Names, WindowsErrorsKeepTheirMeaning) {
    struct Case {
        DWORD code;
        int file_errno;
        int port_open_errno;
    };
    // Only access denied differs between the two columns: Windows reports it for a port that
    // another program holds open, so for a port it means busy, while for a file it stays a matter
    // of permission.
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, ENOENT, ENOENT}, {ERROR_PATH_NOT_FOUND, ENOENT, ENOENT},
        {ERROR_ACCESS_DENIED, EACCES, EBUSY},   {ERROR_SHARING_VIOLATION, EBUSY, EBUSY},
        {ERROR_FILE_EXISTS, EEXIST, EEXIST},    {ERROR_DEVICE_NOT_CONNECTED, ENODEV, ENODEV},
        {ERROR_GEN_FAILURE, EIO, EIO},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errno_of(c.code), c.file_errno) << c.code;
        EXPECT_EQ(serial_open_errno_of(c.code), c.port_open_errno) << c.code;
    }
    const std::string text = system_message(ERROR_FILE_NOT_FOUND);
    EXPECT_NE(text.find("(Windows error 2)"), std::string::npos) << text;
    // The system's own message texts end in a line break; it has to be cut off before the number
    // is added, or the number would land on a line of its own.
    EXPECT_NE(text.substr(0, text.find(" (Windows")).back(), '\n');
}

TEST(Win32Names, UsbIdsAndSerialNumberOfAnAdapter) {
    struct Case {
        std::string hardware_id;
        std::string instance_id;
        std::string vendor, product, serial;
    };
    // Ids come back in upper case, so vid_067b gives 067B. An instance part such as 5&2F1C3A&0&2
    // is made up by Windows for a device without a serial number and gives none. The FTDIBUS form
    // joins its parts with + and yields the ids but no serial. VID_04 is too short, and then the
    // product id is left empty too.
    const Case cases[] = {
        {"USB\\VID_0403&PID_6001&REV_0600", "USB\\VID_0403&PID_6001\\A1B2C3", "0403", "6001",
         "A1B2C3"},
        {"FTDIBUS\\VID_0403+PID_6001+A1B2C3A\\0000", "FTDIBUS\\VID_0403+PID_6001+A1B2C3A\\0000",
         "0403", "6001", ""},
        {"usb\\vid_067b&pid_2303", "USB\\VID_067B&PID_2303\\5&2F1C3A&0&2", "067B", "2303", ""},
        {"ACPI\\PNP0501", "ACPI\\PNP0501\\0", "", "", ""},
        {"USB\\VID_04&PID_6001", "USB\\VID_04&PID_6001\\X", "", "", ""},
    };
    for (const Case& c : cases) {
        ComPortFacts facts;
        read_usb_ids(c.hardware_id, facts);
        EXPECT_EQ(facts.vendor_id, c.vendor) << c.hardware_id;
        EXPECT_EQ(facts.product_id, c.product) << c.hardware_id;
        // The serial number is asked for only when a vendor was found, so the 0 that ends the ACPI
        // id is not put to the test as one.
        EXPECT_EQ(facts.vendor_id.empty() ? "" : serial_number_of(c.instance_id), c.serial)
            << c.instance_id;
    }
}

TEST(Win32Names, BareFileNameEndsAtEitherSeparator) {
    EXPECT_EQ(bare_file_name("C:\\Updates\\V1011-1012.upd"), "V1011-1012.upd");
    EXPECT_EQ(bare_file_name("Z:/tmp/upd\\V1011-1012.upd"), "V1011-1012.upd");
    EXPECT_EQ(bare_file_name("Z:\\tmp/V1011-1012.upd"), "V1011-1012.upd");
    EXPECT_EQ(bare_file_name("V1011-1012.upd"), "V1011-1012.upd");
    // A path that ends in a separator has no bare name.
    EXPECT_EQ(bare_file_name("C:\\Updates\\"), "");
}

TEST(Win32Names, MemoryStreamReadsItsBytes) {
    // The length is given because the bytes contain a zero. Line ends and 0x1A are what a
    // text-mode stream on Windows would change or stop at.
    std::string bytes("\x01\r\n\x1a\0end", 8);
    std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(stream, nullptr);
    // Room for 16 where 8 are expected, so that surplus bytes would show in the comparison.
    std::string back(16, '\0');
    back.resize(std::fread(back.data(), 1, back.size(), stream));
    std::fclose(stream);
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(fmemopen(bytes.data(), bytes.size(), "wb"), nullptr) << "reading only";
}

TEST(Win32SerialDevice, APortThatIsNotThereFailsAsMissing) {
    Win32SerialDevice device;
    // COM7 passes the name rule, so the failure comes from CreateFile itself; COM9 below is
    // refused by its name, and the error names "open" instead. The test needs a machine without a
    // COM7.
    EXPECT_FALSE(device.open("COM7"));
    EXPECT_FALSE(device.is_open());
    EXPECT_EQ(device.last_error().call, "CreateFile");
    EXPECT_EQ(device.last_error().error_number, ENOENT) << device.last_error().reason;
    EXPECT_FALSE(device.open("COM9")) << "beyond COM8 only when the user names it";
    EXPECT_EQ(device.last_error().call, "open");
    // After a failed open, each call on the device has to report failure, or zero bytes read,
    // rather than act on a port.
    uint32_t status = 0;
    EXPECT_FALSE(device.get_modem_status(status));
    EXPECT_FALSE(device.set_dtr(true));
    uint8_t byte = 0;
    EXPECT_EQ(device.read(&byte, 1), 0U);
    CtsChangeCount count;
    EXPECT_FALSE(device.get_cts_change_count(count));
}

}  // namespace
}  // namespace vl::win32
