#pragma once
// The program's version as the package carries it ("0.20"): every program's --version and the
// about box show it. It is set once, as the project's version in CMakeLists.txt, which the build
// hands to the code as VL_PROGRAM_VERSION.

#include <string>
#include <string_view>

namespace vl {

inline constexpr std::string_view kProgramVersion = VL_PROGRAM_VERSION;

// The line --version prints: "vlupd (Varlo-Tork4 Setup) 0.20".
inline std::string version_line(std::string_view program) {
    return std::string(program) + " (Varlo-Tork4 Setup) " + std::string(kProgramVersion);
}

}  // namespace vl
