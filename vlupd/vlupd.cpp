#include "vlupd/vlupd.h"

#include <sysexits.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "controller/controller_identity.h"
#include "core/program_version.h"
#include "platform/file_system.h"
#include "update/update_file.h"
#include "vlupd/intel_hex.h"
#include "vlupd/update_check.h"
#include "vlupd/update_writer.h"

namespace vl::pack {
namespace {

constexpr const char* kDescription =
    "vlupd: makes and checks firmware update files for Varlo-Tork4 Setup.";

constexpr const char* kPackFooter =
    "The HEX file may hold data, end-of-file, extended segment and extended linear address\n"
    "records (start address records are ignored). A wrong checksum, an unknown record, or a\n"
    "byte outside the controller's flash or given twice refuses it, with the number of the\n"
    "line.\n"
    "\n"
    "Exit codes:\n"
    "   0  update file written\n"
    "  64  bad command line\n"
    "  65  HEX file refused (also one larger than any firmware)\n"
    "  66  HEX file not readable\n"
    "  73  update file not written\n";

constexpr const char* kCheckFooter =
    "Reads an update file the way Varlo-Tork4 Setup does and prints its form, the checksum\n"
    "verdict, the number of records, the first record that breaks a rule, the number of\n"
    "pages, the lowest and highest address, the two versions of its name and the pages its\n"
    "records return to; for a file the program refuses, the message it shows.\n"
    "\n"
    "Exit codes:\n"
    "   0  the program accepts the file\n"
    "  64  bad command line\n"
    "  65  the program refuses it\n"
    "  66  the file cannot be opened\n";

constexpr const char* kFooter =
    "Exit codes:\n"
    "   0  update file written, or accepted by the program\n"
    "  64  bad command line\n"
    "  65  HEX file or update file refused\n"
    "  66  input file not readable\n"
    "  73  update file not written\n";

struct VlupdOptions {
    // pack
    std::string versions;
    std::string form;
    std::string hex_path;
    std::string directory;
    // check
    bool json = false;
    std::string update_path;
};

void add_commands(CLI::App& app, VlupdOptions& o) {
    CLI::App* pack = app.add_subcommand("pack", "make an update file from an Intel HEX file");
    pack->add_option("--versions", o.versions,
                     "the two controller versions the update fits, four hexadecimal digits each, "
                     "starting with 1 or 3 (for example 1011,1012); the file is named after "
                     "them: DIR/V1011-1012.upd")
        ->required()
        ->type_name("V1,V2");
    pack->add_option("--form", o.form,
                     "plain: one text line per byte; scrambled: binary, with a checksum")
        ->required()
        ->type_name("plain|scrambled");
    pack->add_option("-o,--output", o.directory,
                     "the directory the update file goes to (an older file of the same name is "
                     "replaced)")
        ->required()
        ->type_name("DIR");
    pack->add_option("FIRMWARE.hex", o.hex_path, "the Intel HEX file")->required();
    pack->footer(kPackFooter);
    CLI::App* check = app.add_subcommand(
        "check", "tell whether Varlo-Tork4 Setup accepts an update file, and what it holds");
    check->add_flag("--json", o.json, "the same as one JSON document");
    check->add_option("FILE.upd", o.update_path, "the update file")->required();
    check->footer(kCheckFooter);
    for (CLI::App* command : app.get_subcommands({})) {
        command->fallthrough();
    }
}

// A wrong command line: what is wrong, and where to read more; the status 64.
int usage_error(std::ostream& err, const std::string& what) {
    err << "vlupd: " << what << "\nRun with --help for more information.\n";
    return EX_USAGE;
}

// What a failed parse tells the user. A first word that is no command is named as such: CLI11
// would only say that a command is required.
std::string parse_failure_text(const CLI::App& app, const CLI::ParseError& error) {
    const std::vector<std::string> rest = app.remaining();
    if (app.get_subcommands().empty() && !rest.empty() && !rest.front().starts_with('-')) {
        return "unknown command '" + rest.front() + "'";
    }
    return error.what();
}

struct PackArguments {
    int first_version = 0;
    int second_version = 0;
    bool scrambled = false;
};

// The pack command's values from its options; the error text, empty when they are fine.
std::string take_pack_options(const VlupdOptions& o, PackArguments& pack) {
    const std::string_view text = o.versions;
    const std::size_t comma = text.find(',');
    const std::optional<int> first = parse_version(text.substr(0, comma));
    const std::optional<int> second =
        comma == std::string_view::npos ? std::nullopt : parse_version(text.substr(comma + 1));
    if (!first || !second) {
        return "--versions takes two versions of four hexadecimal digits: --versions 1011,1012";
    }
    for (const int version : {*first, *second}) {
        // The program refuses a controller of another family before it looks at the name.
        if (!family_accepted(version)) {
            char text_of[8];
            std::snprintf(text_of, sizeof text_of, "%04X", static_cast<unsigned>(version));
            return std::string("version ") + text_of +
                   " fits no controller: a version starts with 1 or 3";
        }
    }
    if (o.form != "plain" && o.form != "scrambled") {
        return "--form is plain or scrambled";
    }
    pack.first_version = *first;
    pack.second_version = *second;
    pack.scrambled = o.form == "scrambled";
    return "";
}

// The HEX file's text, or why it cannot be had and the exit status that tells it.
struct HexText {
    std::optional<std::string> text;
    int status = EX_OK;
    std::string failure;
};

HexText read_hex_file(const std::string& path) {
    const UpdateInput input = open_update_input(path);
    if (!input) {
        return {std::nullopt, EX_NOINPUT, "cannot read " + path};
    }
    // A HEX file of the 8 KiB flash is some 23 KB: one beyond the update files' limit is no
    // firmware, and a readable file that cannot be one is refused, not missing.
    if (update_input_too_large(input.get())) {
        return {std::nullopt, EX_DATAERR,
                path + " is too large for a HEX file of the controller's firmware"};
    }
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, input.get())) > 0) {
        text.append(chunk, got);
    }
    if (std::ferror(input.get())) {
        return {std::nullopt, EX_NOINPUT, "cannot read " + path};
    }
    return {text, EX_OK, ""};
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

int run_pack(const VlupdOptions& o, std::ostream& out, std::ostream& err) {
    PackArguments pack;
    if (const std::string error = take_pack_options(o, pack); !error.empty()) {
        return usage_error(err, error);
    }
    const HexText hex = read_hex_file(o.hex_path);
    if (!hex.text) {
        err << "vlupd: " << hex.failure << "\n";
        return hex.status;
    }
    const HexResult image = read_intel_hex(*hex.text);
    if (!image.error.empty()) {
        err << "vlupd: " << o.hex_path << ": " << image.error << "\n";
        return EX_DATAERR;
    }
    const std::string name = update_file_name_for(pack.first_version, pack.second_version);
    const std::string bytes =
        pack.scrambled ? scrambled_update_bytes(image.bytes) : plain_update_text(image.bytes);
    if (const std::string error = write_file_whole(o.directory, name, bytes); !error.empty()) {
        err << "vlupd: " << error << "\n";
        return EX_CANTCREAT;
    }
    // Read back with the program's own reader: what was written is what will be loaded.
    const std::string path = o.directory + "/" + name;
    const UpdateFileReport report = inspect_update_file(path);
    if (refusal_of(report) != Refusal::None || report.loads != image.bytes ||
        !report.page_returns.empty()) {
        err << "vlupd: " << path << " does not read back as written\n";
        return EX_SOFTWARE;
    }
    out << path << ": " << (pack.scrambled ? "scrambled" : "plain") << ", "
        << count_of(report.scan.record_count, "record") << ", "
        << count_of(report.page_count, "page") << "\n";
    return EX_OK;
}

int run_check(const VlupdOptions& o, std::ostream& out) {
    const UpdateFileReport report = inspect_update_file(o.update_path);
    out << (o.json ? format_report_json(report) : format_report(report));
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
    VlupdOptions o;
    CLI::App app{kDescription, "vlupd"};
    app.footer(kFooter);
    app.require_subcommand(1);
    app.set_version_flag("--version", version_line("vlupd"));
    add_commands(app, o);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {  // --help and --version end the parse this way
            static_cast<void>(app.exit(error, out, err));
            return EX_OK;
        }
        return usage_error(err, parse_failure_text(app, error));
    }
    if (app.got_subcommand("pack")) {
        return run_pack(o, out, err);
    }
    return run_check(o, out);
}

}  // namespace vl::pack
