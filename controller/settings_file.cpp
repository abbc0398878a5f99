#include "controller/settings_file.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/decimal_text.h"
#include "core/message_box.h"
#include "platform/file_system.h"
#include "platform/path_separator.h"

namespace vl {
namespace {

constexpr std::size_t kPoleCountTextLength = 2;
constexpr std::size_t kGearRatioTextLength = 79;
constexpr std::size_t kSeparatorLength = 2;
constexpr std::size_t kUpdateExtensionLength = 4;
constexpr std::size_t kFirstExtensionSearch = 1;
constexpr std::size_t kLastExtensionSearch = 250;

enum class OpenMode { Existing, CreateNew };

// The settings file sits in the start directory, whatever directory is current now.
std::string settings_path(const ProgramState& state) {
    return settings_file_path(state.start_directory);
}

// Only a regular file of that name is the settings file. A link in its place is not followed
// (it could make the program write into the file it points to), and nothing is read from a
// file that would make a read wait: such a file counts as one that cannot be opened. A new file
// is created only where nothing of that name exists.
SettingsFile open_file(const ProgramState& state, OpenMode mode) {
    FileError error;
    return open_regular_file(
        settings_path(state), FileAccess::ReadWrite, Links::Refuse,
        mode == OpenMode::CreateNew ? FileCreation::NewOnly : FileCreation::ExistingOnly, error);
}

// A read that failed (one that would have waited, for example) leaves the file unreadable.
bool read_failed(std::FILE* file) {
    return std::ferror(file) != 0;
}

// Told as a note: the caller decides whether a missing settings file fails its command (the
// measurement goes on with the default motor values).
void show_open_error(ProgramState& state) {
    show_box(state, nullptr, kSettingsOpenError, kSettingsOpenErrorCaption);
}

// A line read of at most max_chars characters that stops after a line feed (which stays part
// of the text). Nothing when the end of the file comes before the first character. A NUL byte
// read into the text ends it, as it ends any C string.
std::optional<std::string> read_text(std::FILE* file, std::size_t max_chars) {
    std::string text;
    while (text.size() < max_chars) {
        const int c = std::fgetc(file);
        if (c == EOF) {
            break;
        }
        text.push_back(static_cast<char>(c));
        if (c == '\n') {
            break;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return text.substr(0, text.find('\0'));
}

void write_bytes(std::FILE* file, std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
}

std::string_view default_port_text(ProgramState& state) {
    return state.desktop.parallel_port_usable() ? kDefaultParallelPortText : kDefaultSerialPortText;
}

// Without a parallel port only a serial text may stand; anything else becomes "COM2".
void apply_serial_rule(ProgramState& state) {
    if (!state.desktop.parallel_port_usable() &&
        (state.port.label.empty() || state.port.label[0] != 'C')) {
        state.port.label = std::string(kDefaultSerialPortText);
    }
}

int32_t read_pole_count(std::FILE* file) {
    std::fseek(file, kPoleCountOffset, SEEK_SET);
    const std::optional<std::string> text = read_text(file, kPoleCountTextLength);
    const std::optional<int32_t> value = text ? parse_decimal_int(*text) : std::nullopt;
    return value && *value != 0 ? *value : kDefaultPoleCount;
}

// A ratio whose two-decimal text is longer than the reader takes (1e8 is rewritten as
// "100000000.00") would load as another number next time; like 0, it counts as no ratio.
bool ratio_reads_back(float ratio) {
    return ratio != 0.0f && format_two_decimals(ratio).size() <= kNumberFieldWidth;
}

float read_gear_ratio(std::FILE* file) {
    const std::optional<std::string> text = read_text(file, kGearRatioTextLength);
    const std::optional<float> value = text ? parse_decimal_float(*text) : std::nullopt;
    return value && ratio_reads_back(*value) ? *value : kDefaultGearRatio;
}

void skip_separator(std::FILE* file) {
    for (std::size_t i = 0; i < kSeparatorLength; ++i) {
        std::fgetc(file);
    }
}

bool pole_count_fits(int32_t pole_count) {
    return pole_count >= -9 && pole_count <= 99;
}

int write_motor_values(ProgramState& state, std::FILE* file) {
    if (write_pole_count(state, file, state.motor.pole_count) != 0) {
        return 1;
    }
    write_gear_ratio(file, state.motor.gear_ratio);
    return 0;
}

// Start of the first ".upd" (any case) that begins at a position from 1 to 250.
std::size_t find_update_extension(const std::string& path) {
    for (std::size_t at = kFirstExtensionSearch;
         at <= kLastExtensionSearch && at + kUpdateExtensionLength <= path.size(); ++at) {
        std::string candidate = path.substr(at, kUpdateExtensionLength);
        for (char& c : candidate) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (candidate == ".upd") {
            return at;
        }
    }
    return std::string::npos;
}

// A regular file that can be opened for reading. Opened without waiting, so that a FIFO or a
// device chosen by mistake cannot hold the window.
bool is_readable_file(const std::string& path) {
    FileError error;
    return open_regular_file(path, FileAccess::ReadOnly, Links::Follow, FileCreation::ExistingOnly,
                             error) != nullptr;
}

}  // namespace

std::string settings_file_path(const std::string& start_directory) {
    if (start_directory.empty()) {
        return kSettingsFileName;
    }
    return start_directory + "/" + kSettingsFileName;
}

std::optional<std::string> saved_port_text(const std::string& start_directory, FileError& error) {
    const SettingsFile file =
        open_regular_file(settings_file_path(start_directory), FileAccess::ReadOnly, Links::Refuse,
                          FileCreation::ExistingOnly, error);
    if (!file) {
        return std::nullopt;
    }
    std::string text(kPortTextLength, '\0');
    if (std::fread(text.data(), 1, text.size(), file.get()) != text.size()) {
        return std::nullopt;
    }
    return text;
}

std::string bare_file_name(const std::string& path) {
    const auto separator = std::find_if(path.rbegin(), path.rend(), is_path_separator);
    return std::string(separator.base(), path.end());
}

int load_port_setting(ProgramState& state) {
    SettingsFile file = open_file(state, OpenMode::Existing);
    if (!file) {
        file = open_file(state, OpenMode::CreateNew);
        state.port.label = std::string(default_port_text(state));
        if (!file) {
            state.last_error_text = std::string(kSettingsOpenError);
            return 1;
        }
    }
    std::fseek(file.get(), kPortTextOffset, SEEK_SET);
    const std::optional<std::string> text = read_text(file.get(), kPortTextLength);
    if (read_failed(file.get())) {
        state.port.label = std::string(default_port_text(state));
        state.last_error_text = std::string(kSettingsOpenError);
        return 1;
    }
    if (text) {
        state.port.label = *text;
    }
    apply_serial_rule(state);
    std::fseek(file.get(), kPortTextOffset, SEEK_SET);
    write_bytes(file.get(), state.port.label);
    return 0;
}

int save_port_setting(ProgramState& state) {
    SettingsFile file = open_file(state, OpenMode::Existing);
    if (!file) {
        state.last_error_text = std::string(kSettingsOpenError);
        return 1;
    }
    std::fseek(file.get(), kPortTextOffset, SEEK_SET);
    write_bytes(file.get(), state.port.label);
    return 0;
}

int record_update_path(ProgramState& state, std::string& update_path,
                       std::string& update_file_name) {
    if (update_path.empty() || !is_readable_file(update_path)) {
        return 1;
    }
    const std::size_t extension = find_update_extension(update_path);
    if (extension == std::string::npos) {
        state.last_error_text = std::string(kUpdatePathNoExtension);
        return 1;
    }
    update_path.resize(extension + kUpdateExtensionLength);
    update_file_name = bare_file_name(update_path);
    // A longer path would run into the pole count at 256: such a path is not recorded.
    if (update_path.size() > kMaxRecordedPathLength) {
        state.last_error_text = std::string(kUpdatePathTooLong);
        return 1;
    }
    SettingsFile file = open_file(state, OpenMode::Existing);
    if (!file) {
        state.last_error_text = std::string(kUpdatePathSettingsError);
        return 1;
    }
    std::fseek(file.get(), kPathLineFeedOffset, SEEK_SET);
    std::fputc('\n', file.get());
    std::fseek(file.get(), kUpdatePathOffset, SEEK_SET);
    write_bytes(file.get(), update_path);
    std::fputc('\0', file.get());
    write_bytes(file.get(), std::string(kPathTrailingBlanks, ' '));
    return 0;
}

int load_motor_values(ProgramState& state) {
    SettingsFile file = open_settings_file(state);
    if (!file) {
        return 1;
    }
    const int32_t pole_count = read_pole_count(file.get());
    skip_separator(file.get());
    const float gear_ratio = read_gear_ratio(file.get());
    if (read_failed(file.get())) {
        state.last_error_text = std::string(kSettingsOpenError);
        show_open_error(state);
        return 1;
    }
    state.motor.pole_count = pole_count;
    state.motor.gear_ratio = gear_ratio;
    file.reset();

    // Write back in canonical form.
    file = open_settings_file(state);
    if (!file) {
        return 1;
    }
    return write_motor_values(state, file.get());
}

int store_motor_values(ProgramState& state) {
    SettingsFile file = open_settings_file(state);
    if (!file) {
        return 1;
    }
    return write_motor_values(state, file.get());
}

SettingsFile open_settings_file(ProgramState& state) {
    SettingsFile file = open_file(state, OpenMode::Existing);
    if (!file) {
        state.last_error_text = std::string(kSettingsOpenError);
        show_open_error(state);
    }
    return file;
}

int write_pole_count(ProgramState& state, std::FILE* file, int32_t pole_count) {
    if (!pole_count_fits(pole_count)) {
        state.last_error_text = std::string(kPoleCountTooWide);
        show_failure_box(state, Failure::ValueRefused, nullptr, kPoleCountTooWide,
                         kSettingsOpenErrorCaption);
        return 1;
    }
    std::fseek(file, kPoleCountOffset, SEEK_SET);
    write_bytes(file, format_padded_int(pole_count, static_cast<int>(kPoleCountTextLength)));
    write_bytes(file, std::string_view("\0\0", kSeparatorLength));
    return 0;
}

void write_gear_ratio(std::FILE* file, float gear_ratio) {
    write_bytes(file, format_two_decimals(gear_ratio));
    // The ratio text ends the file: nothing of an older, longer text may stay behind it.
    // A file that refuses to be cut keeps an older tail; there is no one to tell here.
    static_cast<void>(truncate_open_file(file, std::ftell(file)));
}

}  // namespace vl
