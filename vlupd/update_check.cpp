#include "vlupd/update_check.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "controller/controller_identity.h"
#include "core/filled_text.h"
#include "resources/texts.h"
#include "update/update_messages.h"

namespace vl::pack {
namespace {

using Json = nlohmann::ordered_json;

std::string hex4(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

std::string version_text(const std::optional<int>& version) {
    return version ? hex4(*version) : std::string(text(TextId::VlupdNone));
}

// A version of the name can name a controller the program updates.
bool names_updatable(const std::optional<int>& version) {
    return version && family_accepted(*version);
}

std::string fault_text(RecordFault fault) {
    switch (fault) {
        case RecordFault::NoSeparator:
            return std::string(text(TextId::VlupdFaultNoSeparator));
        case RecordFault::InvalidCharacter:
            return std::string(text(TextId::VlupdFaultInvalidCharacter));
        case RecordFault::NotHexDigit:
            return std::string(text(TextId::VlupdFaultNotHexDigit));
        case RecordFault::PageOutOfRange:
            return filled_text(text(TextId::VlupdFaultPageOutOfRange),
                               {{"page", std::to_string(kHighestUpdatePage)}});
        case RecordFault::None:
            break;
    }
    return std::string(text(TextId::VlupdNone));
}

// What the program shows when it refuses the file; empty for a file it accepts.
std::string_view program_message(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            break;
        case Refusal::CannotOpen:
            return kFileNotReadable;
        case Refusal::FitsNoController:
            return kFileNotCompatible;
        case Refusal::TooLarge:
            // Refused as a file that does not open, before its form is looked at.
            return kFileError1;
        case Refusal::WrongFile:
            return kWrongFile;
        case Refusal::NoRecord:
            return kFileError4;
        case Refusal::NoSeparator:
            return kFileError5;
        case Refusal::InvalidCharacter:
            return kFileError6;
    }
    return "";
}

std::string_view refusal_text(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return text(TextId::VlupdAccepted);
        case Refusal::CannotOpen:
            return text(TextId::VlupdRefusedCannotOpen);
        case Refusal::FitsNoController:
            return text(TextId::VlupdRefusedFitsNoController);
        case Refusal::TooLarge:
            return text(TextId::VlupdRefusedTooLarge);
        case Refusal::WrongFile:
            return text(TextId::VlupdRefusedChecksum);
        case Refusal::NoRecord:
            return text(TextId::VlupdRefusedNoRecord);
        case Refusal::NoSeparator:
        case Refusal::InvalidCharacter:
            return text(TextId::VlupdRefusedRuleBroken);
    }
    return "";
}

// Names for the machine-readable report.
std::string_view refusal_key(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "accepted";
        case Refusal::CannotOpen:
            return "cannot_open";
        case Refusal::FitsNoController:
            return "fits_no_controller";
        case Refusal::TooLarge:
            return "too_large";
        case Refusal::WrongFile:
            return "wrong_checksum";
        case Refusal::NoRecord:
            return "no_record";
        case Refusal::NoSeparator:
        case Refusal::InvalidCharacter:
            return "rule_broken";
    }
    return "";
}

std::string_view fault_key(RecordFault fault) {
    switch (fault) {
        case RecordFault::NoSeparator:
            return "no_separator";
        case RecordFault::InvalidCharacter:
            return "invalid_character";
        case RecordFault::NotHexDigit:
            return "not_hex_digit";
        case RecordFault::PageOutOfRange:
            return "page_out_of_range";
        case RecordFault::None:
            break;
    }
    return "";
}

std::pair<int, int> address_range(const std::vector<LoadByte>& loads) {
    const auto [lowest, highest] = std::minmax_element(
        loads.begin(), loads.end(),
        [](const LoadByte& a, const LoadByte& b) { return a.address < b.address; });
    return {lowest->address, highest->address};
}

// The pages of the loads in file order, and the records that come back to a page already left.
void count_pages(UpdateFileReport& report) {
    std::set<int> pages;
    int current = -1;
    for (std::size_t at = 0; at < report.loads.size(); ++at) {
        const int page = report.loads[at].address / kUpdatePageSize;
        if (page != current && pages.contains(page)) {
            report.page_returns.push_back({static_cast<int>(at) + 1, page});
        }
        pages.insert(page);
        current = page;
    }
    report.page_count = static_cast<int>(pages.size());
}

// "record 70 returns to page 0, which an earlier record left: the page is programmed again,
// and its earlier bytes are lost" and how many more there are.
std::string page_return_warning(const std::vector<PageReturn>& returns) {
    const PageReturn& first = returns.front();
    std::string warning = filled_text(
        text(TextId::VlupdPageReturn),
        {{"record", std::to_string(first.record_number)}, {"page", std::to_string(first.page)}});
    if (returns.size() > 1) {
        warning += filled_text(text(TextId::VlupdMoreReturns),
                               {{"count", std::to_string(returns.size() - 1)}});
    }
    return warning;
}

void read_records(UpdateFileReport& report, const std::string& path, uint32_t start_key) {
    UpdateReader reader;
    if (open_update_reader(reader, path, report.form, start_key) != 0) {
        report.opened = false;
        return;
    }
    report.scan = scan_update_records(reader, [&](const RecordValues& values) {
        report.loads.push_back({values.address, values.data_byte});
    });
    count_pages(report);
}

}  // namespace

UpdateFileReport inspect_update_file(const std::string& path) {
    UpdateFileReport report;
    report.file_name = path.substr(path.find_last_of('/') + 1);
    report.versions = read_update_file_versions(report.file_name);
    const UpdateInput input = open_update_input(path);
    if (!input) {
        return report;
    }
    report.opened = true;
    report.too_large = update_input_too_large(input.get());
    report.form = detect_update_form(input.get());
    if (report.too_large) {
        return report;
    }
    uint32_t start_key = 0;
    if (report.form == UpdateFileForm::ScrambledForm) {
        std::rewind(input.get());
        const ScrambledCheck check = verify_scrambled_input(input.get());
        report.checksum = check.verdict;
        start_key = check.start_key;
    }
    read_records(report, path, start_key);
    return report;
}

Refusal refusal_of(const UpdateFileReport& report) {
    if (!report.opened) {
        return Refusal::CannotOpen;
    }
    // The program compares the controller's version with the name's before it reads the file.
    if (!names_updatable(report.versions.first) && !names_updatable(report.versions.second)) {
        return Refusal::FitsNoController;
    }
    if (report.too_large) {
        return Refusal::TooLarge;
    }
    if (report.checksum == ScrambledVerdict::Mismatch) {
        return Refusal::WrongFile;
    }
    switch (report.scan.first_fault) {
        case RecordFault::NoSeparator:
            return Refusal::NoSeparator;
        case RecordFault::InvalidCharacter:
        case RecordFault::NotHexDigit:
        case RecordFault::PageOutOfRange:
            return Refusal::InvalidCharacter;
        case RecordFault::None:
            break;
    }
    return report.scan.record_count == 0 ? Refusal::NoRecord : Refusal::None;
}

namespace {

// One line of the report: its label and the fact, as the text id gives them.
std::string report_line(TextId line, TextFacts facts) {
    return filled_text(text(line), facts) + "\n";
}

std::string_view checksum_text(const UpdateFileReport& report) {
    if (report.form != UpdateFileForm::ScrambledForm) {
        return text(TextId::VlupdChecksumPlainForm);
    }
    return text(report.checksum == ScrambledVerdict::Matches ? TextId::VlupdChecksumMatches
                                                             : TextId::VlupdChecksumMismatch);
}

std::string rules_text(const RecordScan& scan) {
    if (scan.first_fault_number == 0) {
        return std::string(text(TextId::VlupdRulesKept));
    }
    return filled_text(text(TextId::VlupdRuleBroken),
                       {{"record", std::to_string(scan.first_fault_number)},
                        {"fault", fault_text(scan.first_fault)}});
}

// The lines of the records, pages and addresses, for a file that was read.
std::string records_lines(const UpdateFileReport& report) {
    std::string lines =
        report_line(TextId::VlupdReportChecksum, {{"checksum", checksum_text(report)}});
    lines += report_line(TextId::VlupdReportRecords,
                         {{"count", std::to_string(report.scan.record_count)}});
    lines += report_line(TextId::VlupdReportRules, {{"rules", rules_text(report.scan)}});
    lines += report_line(TextId::VlupdReportPages, {{"count", std::to_string(report.page_count)}});
    if (!report.loads.empty()) {
        const auto [lowest, highest] = address_range(report.loads);
        lines += report_line(TextId::VlupdReportAddresses,
                             {{"lowest", hex4(lowest)}, {"highest", hex4(highest)}});
    }
    if (!report.page_returns.empty()) {
        lines += report_line(TextId::VlupdReportWarning,
                             {{"warning", page_return_warning(report.page_returns)}});
    }
    return lines;
}

}  // namespace

std::string format_report(const UpdateFileReport& report) {
    std::string lines = report_line(TextId::VlupdReportFile, {{"file", report.file_name}});
    lines += report_line(TextId::VlupdReportVersions,
                         {{"first", version_text(report.versions.first)},
                          {"second", version_text(report.versions.second)}});
    if (report.opened) {
        const bool scrambled = report.form == UpdateFileForm::ScrambledForm;
        lines += report_line(
            TextId::VlupdReportForm,
            {{"form", text(scrambled ? TextId::VlupdFormScrambled : TextId::VlupdFormPlain)}});
    }
    if (report.opened && !report.too_large) {
        lines += records_lines(report);
    }
    const Refusal refusal = refusal_of(report);
    std::string verdict(refusal_text(refusal));
    if (refusal != Refusal::None) {
        verdict += " (\"" + std::string(program_message(refusal)) + "\")";
    }
    return lines + report_line(TextId::VlupdReportVerdict, {{"verdict", verdict}});
}

std::string format_report_json(const UpdateFileReport& report) {
    const auto version = [](const std::optional<int>& v) { return v ? Json(hex4(*v)) : Json(); };
    const Refusal refusal = refusal_of(report);
    Json json;
    json["file"] = report.file_name;
    json["versions"] =
        Json::array({version(report.versions.first), version(report.versions.second)});
    json["form"] = report.opened
                       ? Json(report.form == UpdateFileForm::ScrambledForm ? "scrambled" : "plain")
                       : Json();
    json["checksum"] =
        report.checksum
            ? Json(*report.checksum == ScrambledVerdict::Matches ? "matches" : "mismatch")
            : Json();
    json["records"] = report.scan.record_count;
    json["first_broken_record"] = report.scan.first_fault_number == 0
                                      ? Json()
                                      : Json{{"number", report.scan.first_fault_number},
                                             {"rule", fault_key(report.scan.first_fault)}};
    json["pages"] = report.page_count;
    const bool any = !report.loads.empty();
    const std::pair<int, int> range = any ? address_range(report.loads) : std::pair{0, 0};
    json["lowest_address"] = any ? Json(hex4(range.first)) : Json();
    json["highest_address"] = any ? Json(hex4(range.second)) : Json();
    json["page_returns"] = Json::array();
    for (const PageReturn& page_return : report.page_returns) {
        json["page_returns"].push_back(
            {{"record", page_return.record_number}, {"page", page_return.page}});
    }
    json["verdict"] = refusal_key(refusal);
    json["message"] = refusal == Refusal::None ? Json() : Json(program_message(refusal));
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace vl::pack
