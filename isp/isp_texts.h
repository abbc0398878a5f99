#pragma once
// Every text the in-system programming tools show or leave in last_error_text.

#include <string_view>

namespace vl::isp_text {

// The programming-mode session.
inline constexpr std::string_view kConnecting = "connecting....\n";
inline constexpr std::string_view kNoConnection = "No Connection!\n\n";
inline constexpr std::string_view kDeviceLocked = "Device locked!\n\n";
inline constexpr std::string_view kUnknownDeviceCode = "Unknown Device Code!\n\n";
inline constexpr std::string_view kDeviceCodeErased = "Device Code erased!\n\n";
inline constexpr std::string_view kCaptionWarning = "Warning:";

// The slots of the processor info text (printf formats, one byte each).
inline constexpr const char* kVendorCodeSlot = "Vendor Code: %02X\n";
inline constexpr const char* kPartFamilySlot = "Part Family: %02X\n";
inline constexpr const char* kPartNumberSlot = "Part Number: %02X\n";
inline constexpr std::string_view kEchoReceivedSlot = "Echo 53 received";

// The processor info command ("Keine Verbindung!" and the captions "Error" and "ERROR!" are
// the command frame's).
inline constexpr std::string_view kSpiOnly = "nur verfügbar über SPI-Schnittstelle";
inline constexpr std::string_view kNotVarloTork4 = "angeschlossenes Gerät ist kein Varlo-Tork4!";
inline constexpr std::string_view kCaptionInfo = "Info:";
inline constexpr const char* kLockBitsLine = "Lockbits: %02X\n";
inline constexpr const char* kFuseHighLine = "\nFuse HB: %02X\n";
inline constexpr const char* kFuseLowLine = "\nFuse LB: %02X\n";

// The names of the chip's facts, as the lines of the processor info begin.
inline constexpr std::string_view kVendorCodeName = "Vendor Code";
inline constexpr std::string_view kPartFamilyName = "Part Family";
inline constexpr std::string_view kPartNumberName = "Part Number";
inline constexpr std::string_view kLockBitsName = "Lockbits";
inline constexpr std::string_view kFuseHighName = "Fuse HB";
inline constexpr std::string_view kFuseLowName = "Fuse LB";
static_assert(std::string_view(kVendorCodeSlot).starts_with(kVendorCodeName));
static_assert(std::string_view(kPartFamilySlot).starts_with(kPartFamilyName));
static_assert(std::string_view(kPartNumberSlot).starts_with(kPartNumberName));
static_assert(std::string_view(kLockBitsLine).starts_with(kLockBitsName));
static_assert(std::string_view(kFuseHighLine).substr(1).starts_with(kFuseHighName));
static_assert(std::string_view(kFuseLowLine).substr(1).starts_with(kFuseLowName));

}  // namespace vl::isp_text
