#pragma once
// The packer's command line: `vlupd pack` makes an update file from Intel HEX, `vlupd check`
// tells what the program will make of an update file. The exit status follows sysexits.h.

#include <ostream>
#include <span>
#include <string>

namespace vl::pack {

// args without the program's name. Results go to out, errors to err; returns the exit status.
[[nodiscard]] int run_vlupd(std::span<const std::string> args, std::ostream& out,
                            std::ostream& err);

}  // namespace vl::pack
