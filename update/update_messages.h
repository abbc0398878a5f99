#pragma once
// Every message and caption the update subsystem shows, in one place.

#include <string_view>

namespace vl {

// A scrambled file that cannot be opened for its checksum.
inline constexpr std::string_view kCannotOpenInputFile = "Cannot open input file";
inline constexpr std::string_view kCannotOpenInputFileCaption = "ERROR!";
// A scrambled file whose checksum does not match.
inline constexpr std::string_view kWrongFile = "wrong file!";
inline constexpr std::string_view kWrongFileCaption = "ERROR:";

}  // namespace vl
