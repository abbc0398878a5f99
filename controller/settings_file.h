#pragma once
// The settings file "vlsetup.cfg" in the start directory: the port text, the path of the update
// file last chosen, and the motor values, each at a fixed byte offset. Every access opens the
// file, does its work and closes it again; every reader copes with a short or empty file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/file_system.h"
#include "resources/texts.h"

namespace vl {

inline constexpr const char* kSettingsFileName = "vlsetup.cfg";

// Layout: byte offsets from the start of the file.
inline constexpr long kPortTextOffset = 0;
inline constexpr long kPathLineFeedOffset = 30;
inline constexpr long kUpdatePathOffset = 32;
inline constexpr long kPoleCountOffset = 256;
inline constexpr long kGearRatioOffset = 260;
inline constexpr std::size_t kPortTextLength = 4;
inline constexpr std::size_t kPathTrailingBlanks = 20;
// The longest update path whose NUL and blanks still end before the pole count field.
inline constexpr std::size_t kMaxRecordedPathLength =
    kPoleCountOffset - kUpdatePathOffset - 1 - kPathTrailingBlanks;

// Port texts of a new file.
inline constexpr std::string_view kDefaultParallelPortText = "0378";
inline constexpr std::string_view kDefaultSerialPortText = "COM2";

// Motor values when a field holds no usable number.
inline constexpr int32_t kDefaultPoleCount = 2;
inline constexpr float kDefaultGearRatio = 1.0f;

// Messages.
inline constexpr Text kSettingsOpenError{TextId::CtlSettingsOpenError};
inline constexpr Text kSettingsOpenErrorCaption{TextId::LineCaptionErrorMark};
inline constexpr Text kUpdatePathNoExtension{TextId::CtlUpdatePathNoExtension};
inline constexpr Text kUpdatePathSettingsError{TextId::CtlUpdatePathSettingsError};
inline constexpr Text kUpdatePathTooLong{TextId::CtlUpdatePathTooLong};
inline constexpr Text kPoleCountTooWide{TextId::CtlPoleCountTooWide};

// The settings file while one access holds it open.
using SettingsFile = OpenFile;

// Start-up, with the start directory current: opens or creates the file, reads the port text
// into port.label (default for a new file), turns a non-serial text into "COM2" where the
// platform has no parallel port, and writes the text back. When the file can neither be opened
// nor created, label takes the default and 1 is returned (last_error_text set, nothing shown).
[[nodiscard]] int load_port_setting(ProgramState& state);

// The path of the settings file in start_directory ("" means the current directory).
std::string settings_file_path(const std::string& start_directory);

// The port text at offset 0 of the settings file in start_directory, read as every access reads
// the file: never through a link, never waiting for a FIFO or a device. Nothing when the file
// is shorter than a port text, or cannot be read: error then says why (NotFound when there is
// none).
std::optional<std::string> saved_port_text(const std::string& start_directory, FileError& error);

// End: writes port.label at offset 0, nothing else changes. 1 (last_error_text set, nothing
// shown) when the file cannot be opened; the program then ends without saving.
[[nodiscard]] int save_port_setting(ProgramState& state);

// The update command: checks that update_path names a readable file, cuts it right after its
// first ".upd" (found from position 1 to 250, any case), sets update_file_name to the name after
// the last path separator, and writes a line feed at 30 and the path, a NUL and 20 blanks at 32.
// 1 with last_error_text set when it is not recorded; a path longer than 203 characters is not
// recorded, so that the motor values from offset 256 on stay intact.
[[nodiscard]] int record_update_path(ProgramState& state, std::string& update_path,
                                     std::string& update_file_name);
// The bare name of a path: what follows its last separator ("/", and on Windows "\" too).
std::string bare_file_name(const std::string& path);

// Reads pole count and gear ratio into state.motor (defaults 2 and 1 for missing, unparsable
// or zero fields), then writes both back in canonical form. Open failures show the box
// "open error 'vlsetup.cfg'" (caption "Error!", no owner) and keep the values in memory.
[[nodiscard]] int load_motor_values(ProgramState& state);

// Writes state.motor: the pole count "%2d" at 256, two NUL bytes, the ratio "%1.2f", which ends
// the file. Open failures show the box as above.
[[nodiscard]] int store_motor_values(ProgramState& state);

// The steps of store_motor_values for a command that stores in two parts (pole count first,
// then the ratio it has still to check).
// Makes the start directory current and opens the file "r+"; on failure shows the open box and
// returns an empty handle.
[[nodiscard]] SettingsFile open_settings_file(ProgramState& state);
// The pole count "%2d" at 256 and two NUL bytes. A count that does not fit two characters
// (below -9 or above 99) is refused with the box "Polzahl: max. 2-stellig!" (caption "Error!",
// no owner), nothing is written and 1 is returned.
[[nodiscard]] int write_pole_count(ProgramState& state, std::FILE* file, int32_t pole_count);
// The ratio "%1.2f" at the current position; the file ends right after it.
void write_gear_ratio(std::FILE* file, float gear_ratio);

}  // namespace vl
