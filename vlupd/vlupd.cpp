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
#include "core/filled_text.h"
#include "core/lang_flag.h"
#include "core/program_version.h"
#include "platform/file_system.h"
#include "resources/texts.h"
#include "update/update_file.h"
#include "vlupd/intel_hex.h"
#include "vlupd/update_check.h"
#include "vlupd/update_writer.h"

namespace vl::pack {
namespace {

// The program's name before each line it prints of its own.
constexpr std::string_view kProgramPrefix = "vlupd: ";

std::string help_text(TextId id) {
    return std::string(text(id));
}

struct VlupdOptions {
    // pack
    std::string versions;
    std::string form;
    std::string hex_path;
    std::string directory;
    std::string lang;  // --lang, taken before the parse (the run's language is set by then)
    // check
    bool json = false;
    std::string update_path;
};

void add_commands(CLI::App& app, VlupdOptions& o) {
    app.add_option("--lang", o.lang, help_text(TextId::CliOptionLang))->type_name("de|en");
    CLI::App* pack = app.add_subcommand("pack", help_text(TextId::VlupdCommandPack));
    pack->add_option("--versions", o.versions, help_text(TextId::VlupdOptionVersions))
        ->required()
        ->type_name("V1,V2");
    pack->add_option("--form", o.form, help_text(TextId::VlupdOptionForm))
        ->required()
        ->type_name("plain|scrambled");
    pack->add_option("-o,--output", o.directory, help_text(TextId::VlupdOptionOutput))
        ->required()
        ->type_name("DIR");
    pack->add_option("FIRMWARE.hex", o.hex_path, help_text(TextId::VlupdArgumentHex))->required();
    pack->footer(help_text(TextId::VlupdPackFooter));
    CLI::App* check = app.add_subcommand("check", help_text(TextId::VlupdCommandCheck));
    check->add_flag("--json", o.json, help_text(TextId::VlupdOptionJson));
    check->add_option("FILE.upd", o.update_path, help_text(TextId::VlupdArgumentUpdateFile))
        ->required();
    check->footer(help_text(TextId::VlupdCheckFooter));
    for (CLI::App* command : app.get_subcommands({})) {
        command->fallthrough();
    }
}

// A wrong command line: what is wrong, and where to read more; the status 64.
int usage_error(std::ostream& err, const std::string& what) {
    err << kProgramPrefix << what << '\n' << text(TextId::CliRunWithHelp) << '\n';
    return EX_USAGE;
}

// What a failed parse tells the user. A first word that is no command is named as such: CLI11
// would only say that a command is required.
std::string parse_failure_text(const CLI::App& app, const CLI::ParseError& error) {
    const std::vector<std::string> rest = app.remaining();
    if (app.get_subcommands().empty() && !rest.empty() && !rest.front().starts_with('-')) {
        return filled_text(text(TextId::CliUnknownCommand), {{"command", rest.front()}});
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
        return std::string(vl::text(TextId::VlupdBadVersions));
    }
    for (const int version : {*first, *second}) {
        // The program refuses a controller of another family before it looks at the name.
        if (!family_accepted(version)) {
            char text_of[8];
            std::snprintf(text_of, sizeof text_of, "%04X", static_cast<unsigned>(version));
            return filled_text(vl::text(TextId::VlupdVersionFitsNoController),
                               {{"version", text_of}});
        }
    }
    if (o.form != "plain" && o.form != "scrambled") {
        return std::string(vl::text(TextId::VlupdBadForm));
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
        return {std::nullopt, EX_NOINPUT,
                filled_text(text(TextId::VlupdCannotRead), {{"file", path}})};
    }
    // A HEX file of the 8 KiB flash is some 23 KB: one beyond the update files' limit is no
    // firmware, and a readable file that cannot be one is refused, not missing.
    if (update_input_too_large(input.get())) {
        return {std::nullopt, EX_DATAERR,
                filled_text(text(TextId::VlupdHexTooLarge), {{"file", path}})};
    }
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, input.get())) > 0) {
        text.append(chunk, got);
    }
    if (std::ferror(input.get())) {
        return {std::nullopt, EX_NOINPUT,
                filled_text(vl::text(TextId::VlupdCannotRead), {{"file", path}})};
    }
    return {text, EX_OK, ""};
}

// Writes the update file whole or not at all (through a new file that takes the name in one
// step). Empty on success, else the reason.
std::string write_file_whole(const std::string& directory, const std::string& name,
                             const std::string& bytes) {
    if (path_kind(directory, Links::Follow) != PathKind::Directory) {
        return filled_text(text(TextId::VlupdNotADirectory), {{"directory", directory}});
    }
    const std::string path = directory + "/" + name;
    const FileError result = replace_file(path, bytes);
    if (result.kind == FileErrorKind::Link || result.kind == FileErrorKind::NotRegularFile) {
        return filled_text(text(TextId::VlupdNotRegularFile), {{"file", path}});
    }
    if (!result.ok()) {
        return filled_text(text(TextId::CliCannotWrite), {{"file", path}, {"why", result.message}});
    }
    return "";
}

// "1 record", "2 records": the text for one, or for any other count.
std::string count_of(int count, TextId one, TextId many) {
    return filled_text(text(count == 1 ? one : many), {{"count", std::to_string(count)}});
}

int run_pack(const VlupdOptions& o, std::ostream& out, std::ostream& err) {
    PackArguments pack;
    if (const std::string error = take_pack_options(o, pack); !error.empty()) {
        return usage_error(err, error);
    }
    const HexText hex = read_hex_file(o.hex_path);
    if (!hex.text) {
        err << kProgramPrefix << hex.failure << "\n";
        return hex.status;
    }
    const HexResult image = read_intel_hex(*hex.text);
    if (!image.error.empty()) {
        err << kProgramPrefix << o.hex_path << ": " << image.error << "\n";
        return EX_DATAERR;
    }
    const std::string name = update_file_name_for(pack.first_version, pack.second_version);
    const std::string bytes =
        pack.scrambled ? scrambled_update_bytes(image.bytes) : plain_update_text(image.bytes);
    if (const std::string error = write_file_whole(o.directory, name, bytes); !error.empty()) {
        err << kProgramPrefix << error << "\n";
        return EX_CANTCREAT;
    }
    // Read back with the program's own reader: what was written is what will be loaded.
    const std::string path = o.directory + "/" + name;
    const UpdateFileReport report = inspect_update_file(path);
    if (refusal_of(report) != Refusal::None || report.loads != image.bytes ||
        !report.page_returns.empty()) {
        err << kProgramPrefix << filled_text(text(TextId::VlupdNotReadBack), {{"file", path}})
            << "\n";
        return EX_SOFTWARE;
    }
    out << filled_text(
               text(TextId::VlupdPacked),
               {{"form",
                 text(pack.scrambled ? TextId::VlupdFormScrambled : TextId::VlupdFormPlain)},
                {"records",
                 count_of(report.scan.record_count, TextId::VlupdOneRecord, TextId::VlupdRecords)},
                {"pages", count_of(report.page_count, TextId::VlupdOnePage, TextId::VlupdPages)},
                {"file", path}})
        << "\n";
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

// The command line, parsed and run in the language of the run.
int run_parsed(std::span<const std::string> args, std::ostream& out, std::ostream& err,
               const std::vector<std::string>& language_notes) {
    VlupdOptions o;
    CLI::App app{help_text(TextId::VlupdDescription), "vlupd"};
    app.footer(help_text(TextId::VlupdFooter));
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
    for (const std::string& language_note : language_notes) {
        err << kProgramPrefix << language_note << "\n";
    }
    if (app.got_subcommand("pack")) {
        return run_pack(o, out, err);
    }
    return run_check(o, out);
}

}  // namespace

int run_vlupd(std::span<const std::string> args, std::ostream& out, std::ostream& err,
              LanguageChoice language_choice) {
    const std::optional<std::string> flag = lang_flag(args);
    const LanguageStart start = language_choice != nullptr ? language_choice(flag)
                                : flag                     ? language_at_start(flag)
                                                           : LanguageStart{};
    if (!start.refusal.empty()) {
        return usage_error(err, start.refusal);
    }
    const LanguageScope language(start.language);
    return run_parsed(args, out, err, start.notes);
}

}  // namespace vl::pack
