#include "vlupd/update_check.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>

#include "update/update_messages.h"

namespace vl::pack {
namespace {

std::string hex4(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

std::string version_text(const std::optional<int>& version) {
    return version ? hex4(*version) : "none";
}

std::string fault_text(RecordFault fault) {
    switch (fault) {
        case RecordFault::NoSeparator:
            return "no \":\" at position 4";
        case RecordFault::InvalidCharacter:
            return "a character outside \"0\" to \"F\" at positions 0 to 8, or the line is "
                   "too short";
        case RecordFault::NotHexDigit:
            return "a character of \":;<=>?@\" in the address or the data byte";
        case RecordFault::PageOutOfRange:
            return "an address on a page above " + std::to_string(kHighestUpdatePage) +
                   ", beyond the flash";
        case RecordFault::None:
            break;
    }
    return "none";
}

// What the program shows when it refuses the file; empty for a file it accepts.
std::string_view program_message(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            break;
        case Refusal::CannotOpen:
            return kFileNotReadable;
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

std::string refusal_text(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "accepted";
        case Refusal::CannotOpen:
            return "refused: the file cannot be opened";
        case Refusal::WrongFile:
            return "refused: the checksum does not match";
        case Refusal::NoRecord:
            return "refused: the file holds no record";
        case Refusal::NoSeparator:
        case Refusal::InvalidCharacter:
            return "refused: a record breaks a rule";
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

// A JSON string: quotes, backslashes and control characters escaped; other bytes as they are.
std::string json_string(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned char>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string json_or_null(bool present, const std::string& json) {
    return present ? json : "null";
}

std::pair<int, int> address_range(const std::vector<LoadByte>& loads) {
    const auto [lowest, highest] = std::minmax_element(
        loads.begin(), loads.end(),
        [](const LoadByte& a, const LoadByte& b) { return a.address < b.address; });
    return {lowest->address, highest->address};
}

}  // namespace

UpdateFileReport inspect_update_file(const std::string& path) {
    UpdateFileReport report;
    report.file_name = path.substr(path.find_last_of('/') + 1);
    report.versions = read_update_file_versions(report.file_name);
    const std::optional<UpdateFileForm> form = detect_update_form(path);
    if (!form) {
        return report;
    }
    report.form = *form;
    uint32_t start_key = 0;
    if (report.form == UpdateFileForm::ScrambledForm) {
        const ScrambledCheck check = verify_scrambled_file(path);
        if (check.verdict == ScrambledVerdict::CannotOpen) {
            return report;
        }
        report.checksum = check.verdict;
        start_key = check.start_key;
    }
    UpdateReader reader;
    if (open_update_reader(reader, path, report.form, start_key) != 0) {
        return report;
    }
    report.opened = true;
    std::set<int> pages;
    report.scan = scan_update_records(reader, [&](const RecordValues& values) {
        report.loads.push_back({values.address, values.data_byte});
        pages.insert(values.address / kUpdatePageSize);
    });
    report.page_count = static_cast<int>(pages.size());
    return report;
}

Refusal refusal_of(const UpdateFileReport& report) {
    if (!report.opened) {
        return Refusal::CannotOpen;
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

std::string format_report(const UpdateFileReport& report) {
    std::string text = "file:      " + report.file_name + "\n";
    text += "versions:  " + version_text(report.versions.first) + ", " +
            version_text(report.versions.second) + "\n";
    if (report.opened) {
        const bool scrambled = report.form == UpdateFileForm::ScrambledForm;
        text += std::string("form:      ") + (scrambled ? "scrambled" : "plain") + "\n";
        text += "checksum:  ";
        text += !scrambled                                     ? "none (plain form)"
                : report.checksum == ScrambledVerdict::Matches ? "matches"
                                                               : "does not match";
        text += "\n";
        text += "records:   " + std::to_string(report.scan.record_count) + "\n";
        text += "rules:     ";
        text += report.scan.first_fault_number == 0
                    ? "every record keeps them"
                    : "record " + std::to_string(report.scan.first_fault_number) +
                          " breaks them: " + fault_text(report.scan.first_fault);
        text += "\n";
        text += "pages:     " + std::to_string(report.page_count) + "\n";
        if (!report.loads.empty()) {
            const auto [lowest, highest] = address_range(report.loads);
            text += "addresses: " + hex4(lowest) + " to " + hex4(highest) + "\n";
        }
    }
    const Refusal refusal = refusal_of(report);
    text += "verdict:   " + refusal_text(refusal);
    if (refusal != Refusal::None) {
        text += " (\"" + std::string(program_message(refusal)) + "\")";
    }
    return text + "\n";
}

std::string format_report_json(const UpdateFileReport& report) {
    const auto version = [](const std::optional<int>& v) {
        return json_or_null(v.has_value(), v ? json_string(hex4(*v)) : "");
    };
    const bool scrambled = report.form == UpdateFileForm::ScrambledForm;
    const Refusal refusal = refusal_of(report);
    std::string json = "{\"file\": " + json_string(report.file_name);
    json += ", \"versions\": [" + version(report.versions.first) + ", " +
            version(report.versions.second) + "]";
    json += ", \"form\": " +
            json_or_null(report.opened, json_string(scrambled ? "scrambled" : "plain"));
    json += ", \"checksum\": " +
            json_or_null(
                report.checksum.has_value(),
                json_string(report.checksum == ScrambledVerdict::Matches ? "matches" : "mismatch"));
    json += ", \"records\": " + std::to_string(report.scan.record_count);
    json +=
        ", \"first_broken_record\": " +
        json_or_null(report.scan.first_fault_number != 0,
                     "{\"number\": " + std::to_string(report.scan.first_fault_number) +
                         ", \"rule\": " + json_string(fault_key(report.scan.first_fault)) + "}");
    json += ", \"pages\": " + std::to_string(report.page_count);
    const bool any = !report.loads.empty();
    const std::pair<int, int> range = any ? address_range(report.loads) : std::pair{0, 0};
    json += ", \"lowest_address\": " + json_or_null(any, json_string(hex4(range.first)));
    json += ", \"highest_address\": " + json_or_null(any, json_string(hex4(range.second)));
    json += ", \"verdict\": " + json_string(refusal_key(refusal));
    json += ", \"message\": " +
            json_or_null(refusal != Refusal::None, json_string(program_message(refusal)));
    return json + "}\n";
}

}  // namespace vl::pack
