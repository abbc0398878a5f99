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

// The update command (menu item 1147).
inline constexpr std::string_view kChooserTitle = "Open a File";
inline constexpr std::string_view kChooserFilter = "*.upd";
inline constexpr std::string_view kFileNotReadable = "open error!";
inline constexpr std::string_view kFileNotCompatible = "Datei nicht kompatibel!";
inline constexpr std::string_view kFileError1 = "file error 1!";   // no open for the form
inline constexpr std::string_view kFileError2 = "file error 2!";   // plain: no open to program
inline constexpr std::string_view kFileError3 = "file error 3 !";  // scrambled: the same
inline constexpr std::string_view kFileError4 = "file error 4!";   // no record at all
inline constexpr std::string_view kFileError5 = "file error 5!";   // a record without ":"
inline constexpr std::string_view kFileError6 = "file error 6!";   // an invalid character
inline constexpr std::string_view kPageChangeFailed = "Read/write error - code1!";
inline constexpr std::string_view kLastPageFailed = "Read/write error!";
inline constexpr std::string_view kConfirmUpdate = "Update starten?";
inline constexpr std::string_view kConfirmWithoutSetup =
    "Kompatibilität nicht überprüfbar, da kein RC-Setup gemacht wurde.\n"
    "Es wird dringend empfohlen ein Setup zu machen.\n"
    "Update trotzdem ohne Setup starten?";
inline constexpr std::string_view kConfirmCaption = "Warning!";
// The detail under the confirmation: the file, the controller's version now, the versions the
// file fits, and what the user must not do meanwhile.
inline constexpr std::string_view kConfirmFile = "Datei: {file}";
inline constexpr std::string_view kConfirmController = "Regler jetzt: {version}";
inline constexpr std::string_view kConfirmControllerUnknown =
    "Regler jetzt: Version unbekannt (kein RC-Setup)";
inline constexpr std::string_view kConfirmFits = "Die Datei passt zu: {versions}";
inline constexpr std::string_view kConfirmFitsNone = "Die Datei nennt keine Version.";
inline constexpr std::string_view kConfirmSafety =
    "Während des Updates den Adapter nicht abziehen und den Regler nicht abschalten.";
// The window's line under the StatusField while the update runs.
inline constexpr std::string_view kDetailChecking =
    "Update {file}: Regler und Datei werden geprüft";
inline constexpr std::string_view kDetailProgramming =
    "Update {file} läuft: Adapter nicht abziehen, Regler nicht abschalten!";
inline constexpr std::string_view kEmptyCaption = "";
inline constexpr std::string_view kStatusUpdating = "Update laeuft";
// An update that stopped after its first page: the controller's firmware is incomplete. Followed
// by the update file's name.
inline constexpr std::string_view kUpdateIncomplete =
    "Update unterbrochen! Die Firmware des Reglers ist unvollständig.\n"
    "Bitte das Update mit derselben Datei erneut ausführen: ";
inline constexpr std::string_view kUpdateIncompleteCaption = "ERROR!";

}  // namespace vl
