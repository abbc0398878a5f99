/*
 * Builds the explanatory detail shown with a failed port or an adapter that did not answer: what
 * is wrong with the device and what the user can do. For a port failure, the last serial error is
 * sorted into a kind, the facts about the device are gathered, and the two together select the
 * text, with the system's own report at the end. An error of no known kind yields the report
 * alone. A missing adapter has no serial error to go by, so its text rests on the port's label and
 * device. The program state is only read.
 */
#include "line/port_help.h"

#include <cerrno>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/filled_text.h"

namespace vl {
namespace {

using namespace port_help;

enum class FailureKind { NoPermission, Busy, Missing, NoHardware, PortsFile, Other };

// The call is tested before the error number, because the same number means something else there:
// ENOENT from the port map call is a fault of the ports file, not a missing device.
FailureKind kind_of(const SerialError& error) {
    if (error.call == kPortMapCall) {
        return FailureKind::PortsFile;
    }
    switch (error.error_number) {
        case EACCES:
        case EPERM:
            return FailureKind::NoPermission;
        case EBUSY:
        case EWOULDBLOCK:
            return FailureKind::Busy;
        case ENOENT:
        case ENOTDIR:
            return FailureKind::Missing;
        case ENODEV:
        case ENXIO:
            return FailureKind::NoHardware;
        case EIO:
            // A serial port node without a chip behind it (most /dev/ttyS* of a PC) fails its
            // open this way; later calls on an open port fail so for other reasons.
            return error.call == "open" ? FailureKind::NoHardware : FailureKind::Other;
        default:
            return FailureKind::Other;
    }
}

// What the detail speaks of: the device behind the chosen port and what the system knows of it.
struct PortLook {
    std::string device;  // the device path, or the port's name when no inventory tells it
    DeviceFacts facts;
    std::vector<SerialAdapter> adapters;
    bool is_adapter = false;  // the device is one of the adapters listed by id
};

// The inventory is optional. Without one the device is just the port's name, the facts keep their
// defaults and the adapter list is empty, so the functions that use the result must cope with
// empty fields.
PortLook look_at_port(const ProgramState& state) {
    PortLook look;
    look.device = state.port.device_name;
    const PortInventory* inventory = state.port_inventory;
    if (inventory == nullptr) {
        return look;
    }
    if (std::string path = inventory->device_path_for(state.port.device_name); !path.empty()) {
        look.device = std::move(path);
    }
    look.facts = inventory->device_facts(look.device);
    look.adapters = inventory->serial_adapters();
    for (const SerialAdapter& adapter : look.adapters) {
        // The chosen device may be given by its by-id path or by its plain device path; a match
        // with either, on any adapter, is enough.
        look.is_adapter = look.is_adapter || adapter.by_id_path == look.device ||
                          adapter.device_path == look.device;
    }
    return look;
}

std::string no_permission(const PortLook& look) {
    const DeviceFacts& facts = look.facts;
    const std::string group = facts.group.empty() ? "dialout" : facts.group;
    const std::string_view user = facts.user_name.empty() ? kSomeUser : facts.user_name;
    const TextFacts names{{"device", look.device}, {"group", group}, {"user", user}};
    std::string text = filled_text(kNoPermission, names) + "\n";
    // With a device whose group has no rights, or that belongs to root, joining it gives nothing.
    const bool group_helps = group != "root" && (facts.group_may_use || !facts.exists);
    // A device that does not exist has no group rights to judge, so joining is still advised for
    // it. An existing device of group "dialout" without group rights ends up here instead.
    if (!group_helps) {
        text += filled_text(look.is_adapter ? kUdevRuleOnly : kGroupCannotUse, names);
        return text;
    }
    // Listed but not in the group now means the membership exists but the running process lacks
    // it, since Linux gives a process its groups at login; advising the user to join again would
    // not help.
    text += filled_text(facts.listed_in_group && !facts.in_group_now ? kListedInGroup : kJoinGroup,
                        names);
    if (look.is_adapter) {
        text += "\n" + std::string(kUdevRule);
    }
    return text;
}

std::string holder_text(const DeviceHolder& holder) {
    const std::string pid = std::to_string(holder.pid);
    return holder.program.empty()
               ? filled_text(kHolderWithoutName, {{"pid", pid}})
               : filled_text(kHolder, {{"program", holder.program}, {"pid", pid}});
}

// The list of holders can be empty although the port is busy, for example when there is no
// inventory; the text then says so instead of naming a program.
std::string held_by(const PortLook& look) {
    const auto& holders = look.facts.holders;
    if (holders.empty()) {
        return filled_text(kHeldByUnknown, {{"device", look.device}});
    }
    std::string names;
    for (const DeviceHolder& holder : holders) {
        names += (names.empty() ? "" : ", ") + holder_text(holder);
    }
    return filled_text(kHeldBy, {{"device", look.device}, {"holders", names}}) + "\n" +
           std::string(holders.size() == 1 ? kEndHolder : kEndHolders);
}

// Each adapter gets an indented line with its by-id path, followed by its description in brackets
// unless that is empty.
std::string adapters_present(const PortLook& look) {
    if (look.adapters.empty()) {
        return std::string(kNoAdapters);
    }
    std::string text(kAdaptersPresent);
    for (const SerialAdapter& adapter : look.adapters) {
        const std::string description = adapter_description(adapter);
        text += "\n  " + adapter.by_id_path;
        if (!description.empty()) {
            text += " (" + description + ")";
        }
    }
    return text + "\n" + std::string(kAssignAdapter);
}

std::string reason_and_remedy(FailureKind kind, const PortLook& look) {
    switch (kind) {
        case FailureKind::NoPermission:
            return no_permission(look);
        case FailureKind::Busy:
            return held_by(look);
        case FailureKind::Missing:
            return filled_text(kNoSuchDevice, {{"device", look.device}}) + "\n" +
                   adapters_present(look);
        case FailureKind::NoHardware:
            return filled_text(kNoHardware, {{"device", look.device}}) + "\n" +
                   adapters_present(look);
        case FailureKind::PortsFile:
            return std::string(kPortsFileFault);
        case FailureKind::Other:
            break;
    }
    return {};
}

}  // namespace

std::string port_failure_detail(const ProgramState& state) {
    const SerialError error = state.serial.last_error();
    // An empty call name means that no serial error is recorded, so there is nothing to explain.
    if (error.call.empty()) {
        return {};
    }
    const std::string system_report =
        filled_text(kSystemReport, {{"call", error.call}, {"reason", error.reason}});
    const FailureKind kind = kind_of(error);
    // Returns before the inventory is asked, as no advice would use its facts.
    if (kind == FailureKind::Other) {
        return system_report;
    }
    return reason_and_remedy(kind, look_at_port(state)) + "\n\n" + system_report;
}

std::string no_adaptor_detail(const ProgramState& state) {
    const PortLook look = look_at_port(state);
    // When no separate device path is known, the device can read the same as the label; the device
    // part is then left empty so that the text does not name the port twice.
    const std::string device = look.device != state.port.label
                                   ? filled_text(kNoAnswerDevice, {{"device", look.device}})
                                   : std::string();
    return filled_text(kNoAnswer, {{"port", state.port.label}, {"device", device}}) + "\n" +
           std::string(kCheckAdapter) + "\n\n" + std::string(kTryWithoutHardware);
}

// Joins whichever parts are present, with a separator only between two of them: "M", "P" and "123"
// give "M P, 123", while a serial number alone gives "123". With no parts the result is empty,
// which adapters_present tests for.
std::string adapter_description(const SerialAdapter& adapter) {
    std::string text = adapter.manufacturer;
    if (!adapter.product.empty()) {
        text += (text.empty() ? "" : " ") + adapter.product;
    }
    if (!adapter.serial_number.empty()) {
        text += (text.empty() ? "" : ", ") + adapter.serial_number;
    }
    return text;
}

}  // namespace vl
