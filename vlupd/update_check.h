#pragma once
// What the program will make of an update file, as `vlupd check` shows it: its form, the
// checksum verdict, the records and the first that breaks a rule, the pages and addresses, the
// versions of its name, and the pages its records return to. Read with the program's own
// reader, so the verdict is the program's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "update/update_file.h"
#include "vlupd/update_writer.h"

namespace vl::pack {

// A record on a page that an earlier record left: the update programs that page again, and
// the second programming replaces the bytes of the first.
struct PageReturn {
    int record_number = 0;  // from 1
    int page = 0;
};

struct UpdateFileReport {
    std::string file_name;  // the bare name, after the last "/"
    UpdateFileVersions versions;
    bool opened = false;
    // Larger than any update file: nothing of it is read.
    bool too_large = false;
    UpdateFileForm form = UpdateFileForm::PlainForm;
    // Scrambled form only.
    std::optional<ScrambledVerdict> checksum;
    RecordScan scan;
    // The bytes of the records that keep the rules, in file order.
    std::vector<LoadByte> loads;
    int page_count = 0;  // distinct pages of 64 bytes the loads touch
    std::vector<PageReturn> page_returns;
};

// Why the program would refuse the file, in the order it finds out.
enum class Refusal {
    None,
    CannotOpen,
    FitsNoController,  // neither version of the name is one the program updates
    TooLarge,
    WrongFile,
    NoRecord,
    NoSeparator,
    InvalidCharacter,
};

[[nodiscard]] UpdateFileReport inspect_update_file(const std::string& path);
[[nodiscard]] Refusal refusal_of(const UpdateFileReport& report);
// The report as lines of text, the verdict last, with the program's message for a refused file.
[[nodiscard]] std::string format_report(const UpdateFileReport& report);
// The same as one JSON document; absent values are null, addresses and versions four-digit
// hexadecimal strings.
[[nodiscard]] std::string format_report_json(const UpdateFileReport& report);

}  // namespace vl::pack
