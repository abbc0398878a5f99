// Fuzz target: the settings file "vlsetup.cfg" with arbitrary content, read at start-up and by
// the motor values, then written back and stored again.
//
// Input: byte 0 holds switches (bit 0: the platform has a parallel port; bit 1: no file at all;
// bit 2: an update file is recorded too), bytes 1 to 4 a pole count (little endian) for a
// store, the rest is the file content. The recorded update file is named after the content (its
// separators and NULs as '_'), so that names with and without ".upd" of any length come up.
//
// Promises checked: nothing but the file changes, and in it only the fields each access owns;
// the port text follows the start-up rules; the motor values are usable numbers; the rewrite is
// canonical; a later store leaves a file that loads back to the stored values, and a pole count
// that does not fit its field is refused without touching the file; an update path is recorded
// cut after its ".upd" when it fits before the motor values, and refused otherwise.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/settings_file.h"
#include "core/decimal_text.h"
#include "core/program_state.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "headless/scripted_desktop.h"
#include "sim/simulator.h"

namespace vl::fuzz {
namespace {

constexpr uint8_t kParallelPortBit = 0x01;
constexpr uint8_t kNoFileBit = 0x02;
constexpr uint8_t kUpdatePathBit = 0x04;
constexpr std::size_t kLongestFileName = 250;
constexpr std::size_t kHeaderSize = 5;

// A scratch directory tree: root/start is the start directory, and root must hold nothing else.
struct Workplace {
    std::string home;  // the directory the fuzzer was started in (corpus paths are relative)
    std::string root;
    std::string start;
    std::string file;
    std::string updates;  // root/u: where the update files are made
};

Workplace make_workplace(const ScratchDirectory& scratch) {
    Workplace place;
    char cwd[4096];
    require(getcwd(cwd, sizeof cwd) != nullptr, "the fuzzer knows its directory");
    place.home = cwd;
    place.root = scratch.path();
    place.start = place.root + "/start";
    require(mkdir(place.start.c_str(), 0700) == 0, "the start directory can be made");
    place.file = place.start + "/" + kSettingsFileName;
    place.updates = place.root + "/u";
    require(mkdir(place.updates.c_str(), 0700) == 0, "the update directory can be made");
    return place;
}

Workplace& workplace() {
    static ScratchDirectory scratch("vl_fuzz_settings");
    static Workplace place = make_workplace(scratch);
    return place;
}

std::vector<std::string> entries_of(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    require(dir != nullptr, "the scratch directory stays readable", directory);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    require(static_cast<bool>(out), "the seed file can be written");
}

std::string file_now() {
    const std::optional<std::string> content = read_file(workplace().file);
    require(content.has_value(), "the settings file exists after an access");
    return *content;
}

std::string printable(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            text.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

// The port text start-up reads: at most 4 characters, up to and including a line feed, cut at
// a NUL; the text held before when the file is empty.
std::string port_text_read(std::string_view content, std::string held) {
    if (content.empty()) {
        return held;
    }
    std::string text(content.substr(0, 4));
    if (const std::size_t feed = text.find('\n'); feed != std::string::npos) {
        text.resize(feed + 1);
    }
    return text.substr(0, text.find('\0'));
}

std::string overwritten(std::string content, std::size_t at, std::string_view bytes) {
    if (content.size() < at + bytes.size()) {
        content.resize(at + bytes.size(), '\0');
    }
    content.replace(at, bytes.size(), bytes);
    return content;
}

// The motor fields as a store writes them after whatever the first 256 bytes hold.
std::string with_motor_fields(std::string content, int32_t pole_count, float gear_ratio) {
    char pole_text[16];
    std::snprintf(pole_text, sizeof pole_text, "%2d", static_cast<int>(pole_count));
    content.resize(static_cast<std::size_t>(kPoleCountOffset), '\0');
    content += pole_text;
    content.append(2, '\0');
    content += format_two_decimals(gear_ratio);
    return content;
}

// The value a reader takes from a stored ratio text: the number the whole text denotes, with
// zero (and no number at all) meaning the default.
float ratio_denoted(const std::string& text) {
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || value == 0.0f) {
        return kDefaultGearRatio;
    }
    return value;
}

int32_t pole_denoted(int32_t pole_count) {
    return pole_count == 0 ? kDefaultPoleCount : pole_count;
}

bool same_float(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

struct Run {
    headless::ScriptedDesktop desktop;
    ProgramState state;
    Run(sim::Simulator& sim, bool parallel_port) : state(sim.serial(), sim.clock(), desktop) {
        desktop.set_parallel_port_usable(parallel_port);
        state.start_directory = workplace().start;
    }
};

sim::Simulator& simulator() {
    static sim::Simulator sim;
    return sim;
}

void check_port_setting(bool parallel_port, bool file_present, std::string_view content) {
    Run run(simulator(), parallel_port);
    require(load_port_setting(run.state) == 0, "start-up reads or creates the file");
    std::string expected = file_present ? port_text_read(content, "")
                                        : std::string(parallel_port ? kDefaultParallelPortText
                                                                    : kDefaultSerialPortText);
    if (!parallel_port && (expected.empty() || expected[0] != 'C')) {
        expected = std::string(kDefaultSerialPortText);
    }
    const std::string& label = run.state.port.label;
    require(label == expected, "start-up takes the port text by its rules",
            "got '" + printable(label) + "', expected '" + printable(expected) + "'");
    const std::string before = file_present ? std::string(content) : std::string();
    require(file_now() == overwritten(before, 0, label),
            "start-up writes the port text back and nothing else", printable(file_now()));
    require(run.desktop.messages().empty(), "start-up shows no box");

    // The End command stores the same text; the next start reads it back unchanged.
    const std::string stored = file_now();
    require(save_port_setting(run.state) == 0, "End stores the port text");
    require(file_now() == stored, "End rewrites the same port text in place");
    Run next(simulator(), parallel_port);
    require(load_port_setting(next.state) == 0, "the next start reads the file");
    require(next.state.port.label == label, "the next start reads the stored port text",
            printable(next.state.port.label) + " vs " + printable(label));
}

void check_motor_values(bool parallel_port, int32_t pole_to_store) {
    const std::string before = file_now();
    Run first(simulator(), parallel_port);
    require(load_motor_values(first.state) == 0, "the motor values load");
    require(first.desktop.messages().empty(), "loading the motor values shows no box");
    const MotorValues loaded = first.state.motor;
    require(loaded.pole_count >= -9 && loaded.pole_count <= 99 && loaded.pole_count != 0,
            "a loaded pole count fits its field and is not zero",
            std::to_string(loaded.pole_count));
    require(std::isfinite(loaded.gear_ratio) && loaded.gear_ratio != 0.0f,
            "a loaded gear ratio is a finite number other than zero");
    const std::string canonical = with_motor_fields(before, loaded.pole_count, loaded.gear_ratio);
    require(file_now() == canonical, "loading rewrites the motor fields canonically",
            printable(file_now().substr(std::min<std::size_t>(file_now().size(), 256))));

    // A store of the loaded values, then a fresh load: the values the stored text denotes.
    Run second(simulator(), parallel_port);
    second.state.motor = loaded;
    require(store_motor_values(second.state) == 0, "the loaded values store");
    Run third(simulator(), parallel_port);
    require(load_motor_values(third.state) == 0, "the stored values load");
    const float ratio_stored = ratio_denoted(format_two_decimals(loaded.gear_ratio));
    require(third.state.motor.pole_count == loaded.pole_count, "a stored pole count loads back",
            std::to_string(third.state.motor.pole_count));
    require(same_float(third.state.motor.gear_ratio, ratio_stored),
            "a stored gear ratio loads back as the value its text denotes",
            "stored '" + format_two_decimals(loaded.gear_ratio) + "', loaded " +
                format_two_decimals(third.state.motor.gear_ratio));

    // A pole count from the input: stored when it fits the field, refused otherwise.
    const std::string kept = file_now();
    Run fourth(simulator(), parallel_port);
    fourth.state.motor = {pole_to_store, loaded.gear_ratio};
    const bool fits = pole_to_store >= -9 && pole_to_store <= 99;
    require(store_motor_values(fourth.state) == (fits ? 0 : 1),
            "a pole count is stored exactly when it fits two characters");
    if (!fits) {
        require(file_now() == kept, "a refused pole count leaves the file as it was");
        require(fourth.desktop.messages().size() == 1 &&
                    fourth.desktop.messages()[0].text == kPoleCountTooWide,
                "a refused pole count is told");
        return;
    }
    Run fifth(simulator(), parallel_port);
    require(load_motor_values(fifth.state) == 0, "the stored pole count loads");
    require(fifth.state.motor.pole_count == pole_denoted(pole_to_store),
            "a stored pole count loads back", std::to_string(pole_to_store));
}

// An update file named after the content, made in root/u; nothing when no such file can be
// made (an empty name, "." or "..").
std::optional<std::string> update_file_for(std::string_view content) {
    std::string name(content.substr(0, kLongestFileName));
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\0', '_');
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    const std::string path = workplace().updates + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return std::nullopt;
    }
    return path;
}

void remove_update_files() {
    for (const std::string& name : entries_of(workplace().updates)) {
        std::remove((workplace().updates + "/" + name).c_str());
    }
}

// Where the first ".upd" of any case starts, looking from position 1 to 250.
std::size_t update_extension_at(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t at = lower.find(".upd", 1);
    return at <= 250 ? at : std::string::npos;
}

void check_update_path(bool parallel_port, std::string_view content) {
    const std::optional<std::string> chosen = update_file_for(content);
    if (!chosen) {
        return;
    }
    const std::string before = file_now();
    const std::size_t extension = update_extension_at(*chosen);
    const bool fits = extension != std::string::npos && extension + 4 <= kMaxRecordedPathLength;
    Run run(simulator(), parallel_port);
    std::string path = *chosen;
    std::string name;
    const int result = record_update_path(run.state, path, name);
    require(run.desktop.messages().empty(), "recording an update path shows no box");
    if (!fits) {
        require(result == 1, "an update path without room or without .upd is refused", path);
        require(file_now() == before, "a refused update path leaves the file as it was");
        return;
    }
    require(result == 0, "an update path that fits is recorded", run.state.last_error_text);
    require(path == chosen->substr(0, extension + 4), "the update path is cut after .upd", path);
    // Only "/" separates: a "\" is part of a name on Linux.
    require(name == path.substr(path.rfind('/') + 1),
            "the update file name is what follows the last \"/\"", name);
    std::string expected = overwritten(before, static_cast<std::size_t>(kPathLineFeedOffset), "\n");
    expected = overwritten(expected, static_cast<std::size_t>(kUpdatePathOffset),
                           path + std::string(1, '\0') + std::string(kPathTrailingBlanks, ' '));
    // Offsets from 256 on (the motor values) stay as they were: the path has to fit before them.
    require(file_now() == expected, "the update path is written at its place and nothing else",
            printable(file_now().substr(0, 256)));
}

void check_only_the_file() {
    const Workplace& place = workplace();
    const std::vector<std::string> in_root = entries_of(place.root);
    require(in_root.size() == 2 && std::count(in_root.begin(), in_root.end(), "start") == 1 &&
                std::count(in_root.begin(), in_root.end(), "u") == 1,
            "nothing is written beside the start directory");
    const std::vector<std::string> in_start = entries_of(place.start);
    require(in_start.size() == 1 && in_start[0] == kSettingsFileName,
            "nothing but the settings file is written in the start directory");
}

int32_t pole_from(const uint8_t* bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return static_cast<int32_t>(value);
}

}  // namespace
}  // namespace vl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace vl::fuzz;
    if (size < kHeaderSize) {
        return 0;
    }
    const bool parallel_port = (data[0] & kParallelPortBit) != 0;
    const bool file_present = (data[0] & kNoFileBit) == 0;
    const int32_t pole_to_store = pole_from(data + 1);
    const std::string_view content(reinterpret_cast<const char*>(data + kHeaderSize),
                                   size - kHeaderSize);

    const Workplace& place = workplace();
    std::remove(place.file.c_str());
    if (file_present) {
        write_file(place.file, content);
    }
    // Start-up runs in the start directory; the other accesses enter it themselves.
    require(chdir(place.start.c_str()) == 0, "the start directory can be entered");
    check_port_setting(parallel_port, file_present, content);
    require(chdir(place.home.c_str()) == 0, "the fuzzer's directory can be entered");
    check_motor_values(parallel_port, pole_to_store);
    if ((data[0] & kUpdatePathBit) != 0) {
        check_update_path(parallel_port, content);
        remove_update_files();
    }
    check_only_the_file();
    require(chdir(place.home.c_str()) == 0, "the fuzzer's directory can be entered");
    return 0;
}
