#pragma once
// Why the adapter's port could not be opened, and what the user can do about it: the detail
// part under "COM-Init-Error!" and the other port messages. It names the device and its
// group when rights are missing, the program that holds a busy port, and the adapters that
// are there when the device is not.

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "resources/texts.h"

namespace vl {

namespace port_help {

// The lines of the detail. "{device}" and the like stand for the facts.
inline constexpr Text kNoPermission{TextId::LinePortNoPermission};
inline constexpr Text kJoinGroup{TextId::LinePortJoinGroup};
inline constexpr Text kListedInGroup{TextId::LinePortListedInGroup};
inline constexpr Text kGroupCannotUse{TextId::LinePortGroupCannotUse};
inline constexpr Text kUdevRule{TextId::LinePortUdevRule};
inline constexpr Text kUdevRuleOnly{TextId::LinePortUdevRuleOnly};
inline constexpr Text kHeldBy{TextId::LinePortHeldBy};
inline constexpr Text kHolder{TextId::LinePortHolder};
inline constexpr Text kHolderWithoutName{TextId::LinePortHolderWithoutName};
inline constexpr Text kEndHolder{TextId::LinePortEndHolder};
inline constexpr Text kEndHolders{TextId::LinePortEndHolders};
inline constexpr Text kHeldByUnknown{TextId::LinePortHeldByUnknown};
inline constexpr Text kNoSuchDevice{TextId::LinePortNoSuchDevice};
inline constexpr Text kNoHardware{TextId::LinePortNoHardware};
inline constexpr Text kAdaptersPresent{TextId::LinePortAdaptersPresent};
inline constexpr Text kAssignAdapter{TextId::LinePortAssignAdapter};
inline constexpr Text kNoAdapters{TextId::LinePortNoAdapters};
// The port's name leads to no device: the file that moves port names is faulty.
inline constexpr Text kPortsFileFault{TextId::LinePortsFileFault};
inline constexpr Text kSystemReport{TextId::LinePortSystemReport};
// The detail under "No Adaptor found at ...": the port opened, but nothing answers on it.
inline constexpr Text kNoAnswer{TextId::LinePortNoAnswer};
inline constexpr Text kNoAnswerDevice{TextId::LinePortNoAnswerDevice};
inline constexpr Text kCheckAdapter{TextId::LinePortCheckAdapter};
inline constexpr Text kTryWithoutHardware{TextId::LinePortTryWithoutHardware};
// Stands for the user's name when the user database does not know it: the shell fills it in,
// so that the usermod line still works when copied, and the sentence around it still reads.
inline constexpr std::string_view kSomeUser = "$USER";

}  // namespace port_help

// The detail for the port failure the serial device reported last: the reason, what to do, and
// the system's own report. "" when the device keeps no reason (the simulated adapter).
std::string port_failure_detail(const ProgramState& state);

// The detail for an adapter that does not answer on the open port: the port and its device,
// what to check, and how to try the program without hardware.
std::string no_adaptor_detail(const ProgramState& state);

// An adapter as the user recognises it: "FTDI FT232R USB UART, A1B2C3"; "" when it gives no
// description.
std::string adapter_description(const SerialAdapter& adapter);

}  // namespace vl
