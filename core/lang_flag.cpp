#include "core/lang_flag.h"

#include <string_view>

namespace vl {

std::optional<std::string> lang_flag(std::span<const std::string> args) {
    constexpr std::string_view kFlag = "--lang";
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string_view arg = args[at];
        if (arg == "--") {
            break;
        }
        if (arg == kFlag) {
            return at + 1 < args.size() ? std::optional<std::string>(args[at + 1]) : std::nullopt;
        }
        if (arg.starts_with(kFlag) && arg.size() > kFlag.size() && arg[kFlag.size()] == '=') {
            return std::string(arg.substr(kFlag.size() + 1));
        }
    }
    return std::nullopt;
}

}  // namespace vl
