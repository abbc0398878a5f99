#include "vlupd/vlupd.h"

#include <sysexits.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "update/update_file.h"
#include "vlupd/intel_hex.h"
#include "vlupd/update_check.h"
#include "vlupd/update_writer.h"

namespace vl::pack {
namespace {

constexpr std::string_view kUsage =
    "Usage: vlupd pack --versions V1,V2 --form plain|scrambled FIRMWARE.hex -o DIR\n"
    "       vlupd check [--json] FILE.upd\n"
    "       vlupd COMMAND --help\n";

constexpr std::string_view kHelp =
    "vlupd makes and checks firmware update files for Varlo-Tork4 Setup.\n"
    "\n"
    "Commands:\n"
    "  pack   make an update file from an Intel HEX file\n"
    "  check  tell whether Varlo-Tork4 Setup accepts an update file, and what it holds\n";

constexpr std::string_view kPackHelp =
    "Usage: vlupd pack --versions V1,V2 --form plain|scrambled FIRMWARE.hex -o DIR\n"
    "\n"
    "Makes an update file for Varlo-Tork4 Setup from an Intel HEX file.\n"
    "\n"
    "  --versions V1,V2  the two controller versions the update fits, four hexadecimal\n"
    "                    digits each, starting with 1 or 3 (for example 1011,1012);\n"
    "                    the file is named after them: DIR/V1011-1012.upd\n"
    "  --form FORM       plain: one text line per byte; scrambled: binary, with a checksum\n"
    "  -o DIR            the directory the update file goes to (an older file of the\n"
    "                    same name is replaced)\n"
    "  -h, --help        this text\n"
    "\n"
    "The HEX file may hold data, end-of-file, extended segment and extended linear address\n"
    "records (start address records are ignored). A wrong checksum, an unknown record, or a\n"
    "byte outside 0000 to 3FFF or given twice refuses it, with the number of the line.\n"
    "\n"
    "Exit status: 0 written; 64 wrong arguments; 65 HEX file refused; 66 HEX file not\n"
    "readable; 73 update file not written.\n";

constexpr std::string_view kCheckHelp =
    "Usage: vlupd check [--json] FILE.upd\n"
    "\n"
    "Reads an update file the way Varlo-Tork4 Setup does and prints its form, the checksum\n"
    "verdict, the number of records, the first record that breaks a rule, the number of\n"
    "pages, the lowest and highest address, and the two versions of its name; for a file\n"
    "the program refuses, the message it shows.\n"
    "\n"
    "  --json      the same as one JSON object\n"
    "  -h, --help  this text\n"
    "\n"
    "Exit status: 0 the program accepts the file; 64 wrong arguments; 65 the program refuses\n"
    "it; 66 the file cannot be opened.\n";

// A HEX file for a program memory of 8 KiB is some 23 KB; anything far larger is not one.
constexpr std::size_t kLargestHexFile = 16u << 20;

bool is_help(std::string_view arg) {
    return arg == "-h" || arg == "--help";
}

int usage_error(std::ostream& err, const std::string& what) {
    err << "vlupd: " << what << "\n" << kUsage;
    return EX_USAGE;
}

struct PackArguments {
    std::optional<int> first_version;
    std::optional<int> second_version;
    std::optional<bool> scrambled;
    std::string hex_path;
    std::string directory;
    bool help = false;
};

// Versions whose first digit is neither 1 nor 3 are never compared: the program refuses such
// a controller before it looks at the file's name.
bool is_updatable_version(int version) {
    const int family = version >> 12;
    return family == 1 || family == 3;
}

std::string take_versions(PackArguments& pack, std::string_view text) {
    const std::size_t comma = text.find(',');
    const std::optional<int> first = parse_version(text.substr(0, comma));
    const std::optional<int> second =
        comma == std::string_view::npos ? std::nullopt : parse_version(text.substr(comma + 1));
    if (!first || !second) {
        return "--versions takes two versions of four hexadecimal digits: --versions 1011,1012";
    }
    for (const int version : {*first, *second}) {
        if (!is_updatable_version(version)) {
            char text_of[8];
            std::snprintf(text_of, sizeof text_of, "%04X", static_cast<unsigned>(version));
            return std::string("version ") + text_of +
                   " fits no controller: a version starts with 1 or 3";
        }
    }
    pack.first_version = first;
    pack.second_version = second;
    return "";
}

std::string take_form(PackArguments& pack, std::string_view text) {
    if (text != "plain" && text != "scrambled") {
        return "--form is plain or scrambled";
    }
    pack.scrambled = text == "scrambled";
    return "";
}

// Parses the arguments after "pack"; the error text, empty when they are fine.
std::string parse_pack(std::span<const std::string> args, PackArguments& pack) {
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string_view arg = args[at];
        if (is_help(arg)) {
            pack.help = true;
            return "";
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const std::size_t equals = arg.find('=');
            arg.starts_with("--") && equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const bool takes_value = name == "--versions" || name == "--form" || name == "-o";
        if (takes_value && !value) {
            if (at + 1 == args.size()) {
                return std::string(name) + " needs a value";
            }
            value = args[++at];
        }
        std::string error;
        if (name == "--versions") {
            error = take_versions(pack, *value);
        } else if (name == "--form") {
            error = take_form(pack, *value);
        } else if (name == "-o") {
            pack.directory = *value;
        } else if (arg.starts_with("-") && arg != "-") {
            error = "unknown option " + std::string(arg);
        } else if (!pack.hex_path.empty()) {
            error = "one HEX file at a time";
        } else {
            pack.hex_path = arg;
        }
        if (!error.empty()) {
            return error;
        }
    }
    if (!pack.first_version) {
        return "--versions is missing";
    }
    if (!pack.scrambled) {
        return "--form is missing";
    }
    if (pack.hex_path.empty()) {
        return "the HEX file is missing";
    }
    if (pack.directory.empty()) {
        return "-o DIR is missing";
    }
    return "";
}

std::optional<std::string> read_whole_file(const std::string& path) {
    const UpdateInput input = open_update_input(path);
    if (!input) {
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, input.get())) > 0) {
        text.append(chunk, got);
        if (text.size() > kLargestHexFile) {
            return std::nullopt;
        }
    }
    return std::ferror(input.get()) ? std::nullopt : std::optional<std::string>(text);
}

// Writes the update file whole or not at all (through a new file that takes the name in one
// step). Empty on success, else the reason.
std::string write_file_whole(const std::string& directory, const std::string& name,
                             const std::string& bytes) {
    if (path_kind(directory, Links::Follow) != PathKind::Directory) {
        return directory + " is not a directory";
    }
    const std::string path = directory + "/" + name;
    const FileError result = replace_file(path, bytes);
    if (result.kind == FileErrorKind::Link || result.kind == FileErrorKind::NotRegularFile) {
        return path + " is not a regular file; it is left as it is";
    }
    if (!result.ok()) {
        return "cannot write " + path + ": " + result.message;
    }
    return "";
}

std::string count_of(int count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

int run_pack(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    PackArguments pack;
    if (const std::string error = parse_pack(args, pack); !error.empty()) {
        return usage_error(err, error);
    }
    if (pack.help) {
        out << kPackHelp;
        return EX_OK;
    }
    const std::optional<std::string> hex = read_whole_file(pack.hex_path);
    if (!hex) {
        err << "vlupd: cannot read " << pack.hex_path << "\n";
        return EX_NOINPUT;
    }
    const HexResult image = read_intel_hex(*hex);
    if (!image.error.empty()) {
        err << "vlupd: " << pack.hex_path << ": " << image.error << "\n";
        return EX_DATAERR;
    }
    const std::string name = update_file_name_for(*pack.first_version, *pack.second_version);
    const std::string bytes =
        *pack.scrambled ? scrambled_update_bytes(image.bytes) : plain_update_text(image.bytes);
    if (const std::string error = write_file_whole(pack.directory, name, bytes); !error.empty()) {
        err << "vlupd: " << error << "\n";
        return EX_CANTCREAT;
    }
    // Read back with the program's own reader: what was written is what will be loaded.
    const std::string path = pack.directory + "/" + name;
    const UpdateFileReport report = inspect_update_file(path);
    if (refusal_of(report) != Refusal::None || report.loads != image.bytes) {
        err << "vlupd: " << path << " does not read back as written\n";
        return EX_SOFTWARE;
    }
    out << path << ": " << (*pack.scrambled ? "scrambled" : "plain") << ", "
        << count_of(report.scan.record_count, "record") << ", "
        << count_of(report.page_count, "page") << "\n";
    return EX_OK;
}

int run_check(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && is_help(args[0])) {
        out << kCheckHelp;
        return EX_OK;
    }
    const bool json = !args.empty() && args[0] == "--json";
    const std::span<const std::string> files = args.subspan(json ? 1 : 0);
    if (files.size() != 1 || files[0].starts_with("-")) {
        return usage_error(err, "check takes one update file");
    }
    const UpdateFileReport report = inspect_update_file(files[0]);
    out << (json ? format_report_json(report) : format_report(report));
    switch (refusal_of(report)) {
        case Refusal::None:
            return EX_OK;
        case Refusal::CannotOpen:
            return EX_NOINPUT;
        default:
            return EX_DATAERR;
    }
}

}  // namespace

int run_vlupd(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return usage_error(err, "a command is missing");
    }
    const std::string_view command = args[0];
    if (is_help(command)) {
        out << kHelp << "\n" << kUsage;
        return EX_OK;
    }
    if (command == "pack") {
        return run_pack(args.subspan(1), out, err);
    }
    if (command == "check") {
        return run_check(args.subspan(1), out, err);
    }
    return usage_error(err, "unknown command " + std::string(command));
}

}  // namespace vl::pack
