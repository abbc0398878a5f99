#pragma once
// The window, dialog, control and menu flags that the in-memory templates carry, as plain numbers
// so that the templates can be built and checked on any system. style_check.cpp holds each of
// them against <windows.h> when the program is built for Windows.

#include <cstdint>

namespace vl::win32gui::style {

// Windows of every kind.
inline constexpr std::uint32_t kPopup = 0x80000000;
inline constexpr std::uint32_t kChild = 0x40000000;
inline constexpr std::uint32_t kVisible = 0x10000000;
inline constexpr std::uint32_t kDisabled = 0x08000000;
inline constexpr std::uint32_t kCaption = 0x00C00000;
inline constexpr std::uint32_t kBorder = 0x00800000;
inline constexpr std::uint32_t kVerticalScroll = 0x00200000;
inline constexpr std::uint32_t kSystemMenu = 0x00080000;
inline constexpr std::uint32_t kGroup = 0x00020000;
inline constexpr std::uint32_t kMinimizeBox = 0x00020000;  // on a frame: same bit as kGroup
inline constexpr std::uint32_t kTabStop = 0x00010000;

// Dialog frames.
inline constexpr std::uint32_t kSetFont = 0x0040;
inline constexpr std::uint32_t kModalFrame = 0x0080;
inline constexpr std::uint32_t kCenter = 0x0800;

// Edit fields.
inline constexpr std::uint32_t kEditAutoScroll = 0x0080;
inline constexpr std::uint32_t kEditReadOnly = 0x0800;
inline constexpr std::uint32_t kEditNumber = 0x2000;

// Buttons; the low four bits are the kind of button.
inline constexpr std::uint32_t kButtonTypeMask = 0x000F;
inline constexpr std::uint32_t kPushButton = 0x0000;
inline constexpr std::uint32_t kDefaultPushButton = 0x0001;
inline constexpr std::uint32_t kAutoCheckBox = 0x0003;
inline constexpr std::uint32_t kRadioButton = 0x0004;
inline constexpr std::uint32_t kGroupBox = 0x0007;
inline constexpr std::uint32_t kAutoRadioButton = 0x0009;

// Static texts.
inline constexpr std::uint32_t kStaticLeft = 0x0000;
inline constexpr std::uint32_t kStaticNoPrefix = 0x0080;

// Combo boxes; the low two bits are the kind of combo box.
inline constexpr std::uint32_t kComboTypeMask = 0x0003;
inline constexpr std::uint32_t kComboDropDown = 0x0002;
inline constexpr std::uint32_t kComboAutoScroll = 0x0040;

// Menu items.
inline constexpr std::uint16_t kMenuGrayed = 0x0001;
inline constexpr std::uint16_t kMenuChecked = 0x0008;
inline constexpr std::uint16_t kMenuPopup = 0x0010;
inline constexpr std::uint16_t kMenuEnd = 0x0080;

// Fonts.
inline constexpr std::uint16_t kFontWeightNormal = 400;
inline constexpr std::uint8_t kDefaultCharset = 1;

// The atoms of the predefined control classes.
inline constexpr std::uint16_t kButtonAtom = 0x0080;
inline constexpr std::uint16_t kEditAtom = 0x0081;
inline constexpr std::uint16_t kStaticAtom = 0x0082;
inline constexpr std::uint16_t kComboBoxAtom = 0x0085;

}  // namespace vl::win32gui::style
