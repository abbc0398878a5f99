#pragma once
// Why the adapter's port could not be opened, and what the user can do about it: the detail
// part under "COM-Init-Error!" and the other port messages. It names the device and its
// group when rights are missing, the program that holds a busy port, and the adapters that
// are there when the device is not.

#include <string>
#include <string_view>

#include "core/program_state.h"

namespace vl {

namespace port_help {

// The lines of the detail, German. "{device}" and the like stand for the facts.
inline constexpr std::string_view kNoPermission =
    "Keine Berechtigung für {device} (Gruppe {group}).";
inline constexpr std::string_view kJoinGroup =
    "Abhilfe: den Benutzer {user} in die Gruppe {group} aufnehmen\n"
    "(sudo usermod -aG {group} {user}), dann ab- und wieder anmelden.";
inline constexpr std::string_view kListedInGroup =
    "Der Benutzer {user} ist schon in der Gruppe {group} eingetragen;\n"
    "das gilt erst nach einer neuen Anmeldung.\n"
    "Abhilfe: ab- und wieder anmelden.";
inline constexpr std::string_view kGroupCannotUse =
    "Abhilfe: einen Administrator bitten, {device} der Gruppe dialout\n"
    "mit Lese- und Schreibrecht zu geben.";
inline constexpr std::string_view kUdevRule =
    "Oder die udev-Regel 60-vlsetup.rules des Pakets installieren:\n"
    "sie gibt dem angemeldeten Benutzer Zugriff auf USB-Adapter.";
inline constexpr std::string_view kUdevRuleOnly =
    "Abhilfe: die udev-Regel 60-vlsetup.rules des Pakets installieren:\n"
    "sie gibt dem angemeldeten Benutzer Zugriff auf USB-Adapter.";
inline constexpr std::string_view kHeldBy = "{device} ist belegt von: {holders}.";
inline constexpr std::string_view kHolder = "{program} (Prozess {pid})";
inline constexpr std::string_view kHolderWithoutName = "Prozess {pid}";
inline constexpr std::string_view kEndHolder =
    "Abhilfe: dieses Programm beenden, dann den Port erneut wählen.";
inline constexpr std::string_view kEndHolders =
    "Abhilfe: diese Programme beenden, dann den Port erneut wählen.";
inline constexpr std::string_view kHeldByUnknown =
    "{device} ist von einem anderen Programm belegt.\n"
    "Abhilfe: das andere Programm beenden (etwa ein Terminalprogramm\n"
    "oder ModemManager), dann den Port erneut wählen.";
inline constexpr std::string_view kNoSuchDevice = "{device} gibt es nicht.";
inline constexpr std::string_view kNoHardware = "Hinter {device} ist kein serieller Anschluss.";
inline constexpr std::string_view kAdaptersPresent = "Vorhandene serielle Adapter:";
inline constexpr std::string_view kAssignAdapter =
    "Abhilfe: den Adapter einstecken, oder ihn unter\n"
    "Port > Anschlüsse zuordnen... diesem COM-Port zuordnen.";
inline constexpr std::string_view kNoAdapters =
    "Es ist kein serieller USB-Adapter angeschlossen.\n"
    "Abhilfe: den Adapter einstecken und den Port erneut wählen.";
// The port's name leads to no device: the file that moves port names is faulty.
inline constexpr std::string_view kPortsFileFault =
    "Die Datei vlsetup.ports ist fehlerhaft; über sie öffnet das Programm keinen Port.\n"
    "Abhilfe: die Datei berichtigen oder entfernen, dann den Port erneut wählen.";
inline constexpr std::string_view kSystemReport = "Systemmeldung: {call}: {reason}";
// The detail under "No Adaptor found at ...": the port opened, but nothing answers on it.
inline constexpr std::string_view kNoAnswer = "Am Port {port}{device} antwortet kein Adapter.";
inline constexpr std::string_view kNoAnswerDevice = " ({device})";
inline constexpr std::string_view kCheckAdapter =
    "Bitte prüfen:\n"
    "- Der Adapter steckt und ist diesem COM-Port zugeordnet\n"
    "  (Port > Anschlüsse zuordnen...).\n"
    "- Der Adapter ist mit dem Regler verbunden, und der Regler hat Strom.";
inline constexpr std::string_view kTryWithoutHardware =
    "Ohne Hardware ausprobieren: vlsetup --simulate startet das Programm\n"
    "mit einem simulierten Adapter und Regler.";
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
