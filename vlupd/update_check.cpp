#include "vlupd/update_check.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace vl::pack {
namespace {

constexpr int kPageSize = 64;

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
        case RecordFault::None:
            break;
    }
    return "none";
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
    while (read_update_record(reader) == 0) {
        ++report.scan.record_count;
        const RecordFault fault = check_update_record(reader.record_line);
        if (fault == RecordFault::None) {
            const RecordValues values = read_record_values(reader.record_line);
            report.loads.push_back({values.address, values.data_byte});
            pages.insert(values.address / kPageSize);
        } else if (report.scan.first_fault_number == 0) {
            report.scan.first_fault_number = report.scan.record_count;
            report.scan.first_fault = fault;
        }
    }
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
            const auto [lowest, highest] = std::minmax_element(
                report.loads.begin(), report.loads.end(),
                [](const LoadByte& a, const LoadByte& b) { return a.address < b.address; });
            text += "addresses: " + hex4(lowest->address) + " to " + hex4(highest->address) + "\n";
        }
    }
    text += "verdict:   " + refusal_text(refusal_of(report)) + "\n";
    return text;
}

}  // namespace vl::pack
