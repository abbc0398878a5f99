#pragma once
// Every text the in-system programming tools show or leave in last_error_text, from the
// catalogue (resources/catalogue/isp.def).

#include "resources/texts.h"

namespace vl::isp_text {

// The programming-mode session.
inline constexpr Text kConnecting{TextId::IspConnecting};
inline constexpr Text kNoConnection{TextId::IspNoConnection};
inline constexpr Text kDeviceLocked{TextId::IspDeviceLocked};
inline constexpr Text kUnknownDeviceCode{TextId::IspUnknownDeviceCode};
inline constexpr Text kDeviceCodeErased{TextId::IspDeviceCodeErased};
inline constexpr Text kCaptionWarning{TextId::IspCaptionWarning};

// The slots of the processor info text (printf formats, one byte each).
inline constexpr Text kVendorCodeSlot{TextId::IspVendorCodeSlot};
inline constexpr Text kPartFamilySlot{TextId::IspPartFamilySlot};
inline constexpr Text kPartNumberSlot{TextId::IspPartNumberSlot};
inline constexpr Text kEchoReceivedSlot{TextId::IspEchoReceivedSlot};

// The processor info command ("Keine Verbindung!" and the captions "Error" and "ERROR!" are
// the command frame's; the two refusals it shares with the speed measurement stand in the
// controller's section).
inline constexpr Text kSpiOnly{TextId::CtlSpiOnly};
inline constexpr Text kNotVarloTork4{TextId::CtlNotVarloTork4};
inline constexpr Text kCaptionInfo{TextId::IspCaptionInfo};
inline constexpr Text kLockBitsLine{TextId::IspLockBitsLine};
inline constexpr Text kFuseHighLine{TextId::IspFuseHighLine};
inline constexpr Text kFuseLowLine{TextId::IspFuseLowLine};

}  // namespace vl::isp_text
