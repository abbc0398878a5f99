#pragma once
// Update files: the two forms a firmware update comes in (plain record text, or scrambled
// binary words behind a 160-byte header, see scrambling.h), how the form is told, the checksum
// of the scrambled form, the record reader, the rules every record line must keep, and the two
// controller versions a file's name carries.
//
// Pure file reading: nothing here shows a box or touches a window. Every result is a value that
// the update command turns into its message (update_messages.h).
//
// A record line, the same in both forms: "AAAA:xxDD" and anything after it, where AAAA is the
// load address (four upper-case hexadecimal digits), position 4 the separator ":", xx two
// characters that are checked but not used, and DD the data byte.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vl {

enum class UpdateFileForm { PlainForm, ScrambledForm };

// The value of a hexadecimal digit of either case; nothing for any other character. (The record
// rules refuse lower case before a value is read; a file name's versions take either.)
[[nodiscard]] std::optional<int> hex_digit_value(char c);

// An update file open for reading its bytes as they are stored.
using UpdateInput = OpenFile;

// The largest update file taken. A whole flash is some 64 KiB in the scrambled form and 90 KiB
// in the plain one; a file far larger is no update, and is refused before it is read (a checksum
// over gigabytes would keep the user waiting for a minute to tell them so).
inline constexpr long kLargestUpdateFile = 16L << 20;  // 16 MiB

// True when input holds more than kLargestUpdateFile bytes; input is left at its start.
[[nodiscard]] bool update_input_too_large(std::FILE* input);

// Opens path for reading. Only a regular file opens: reading a FIFO or a device in its place
// could wait for ever. Empty when it cannot be opened, the reason in error.
[[nodiscard]] UpdateInput open_update_input(const std::string& path, FileError& error);
[[nodiscard]] UpdateInput open_update_input(const std::string& path);

// PlainForm when the file's byte 4 is ":", ScrambledForm for every other file, also for one of
// fewer than eight bytes. Nothing when the file cannot be opened.
[[nodiscard]] std::optional<UpdateFileForm> detect_update_form(const std::string& path);
// The same for an input positioned at its start; reads its first eight bytes.
[[nodiscard]] UpdateFileForm detect_update_form(std::FILE* input);

enum class ScrambledVerdict {
    Matches,     // checksum matches
    Mismatch,    // "wrong file!": checksum differs, or the file is too short for its header
    CannotOpen,  // "Cannot open input file"
};

struct ScrambledCheck {
    ScrambledVerdict verdict = ScrambledVerdict::CannotOpen;
    // The running key for the first pair, derived from key_word; 0 when key_word could not be
    // read (then the verdict is not Matches).
    uint32_t start_key = 0;
};

// The checksum of a scrambled file, compared with its check_word.
[[nodiscard]] ScrambledCheck verify_scrambled_file(const std::string& path);
// The same for an input positioned at its start; reads it to its end.
[[nodiscard]] ScrambledCheck verify_scrambled_input(std::FILE* input);

// The checksum of the words that enter it, and the start key; nothing when the file ends before
// key_word is whole. The packer uses it to fill in check_word.
struct ScrambledSums {
    uint32_t checksum = 0;
    uint32_t check_word = 0;
    uint32_t start_key = 0;
};
[[nodiscard]] std::optional<ScrambledSums> sum_scrambled_input(std::FILE* input);

// The longest record line kept; the rest of a longer plain line is read and dropped. A valid
// record line never needs more than ten characters.
inline constexpr std::size_t kRecordLineCapacity = 56;

// The record reader of one open update file.
struct UpdateReader {
    UpdateFileForm form = UpdateFileForm::PlainForm;
    UpdateInput input;
    // ScrambledForm: the key of the next pair's word A.
    uint32_t running_key = 0;
    // The last record line read: its characters without the line's end; in the scrambled form
    // up to and including the decoded line feed. At most kRecordLineCapacity characters; a NUL
    // is kept as a character like any other.
    std::string record_line;
    // PlainForm: a byte 0x1A was read, which ends a text file for good.
    bool text_ended = false;
    // The end of the data was read: every later read gives -1 as well, even where bytes follow
    // the NUL, 0xFF or all-ones word that ended it.
    bool data_ended = false;
};

// Opens path for a pass over its records: a plain file from its start, a scrambled file after
// its header with running_key = start_key (from verify_scrambled_file). 1 when the file cannot
// be opened.
[[nodiscard]] int open_update_reader(UpdateReader& reader, const std::string& path,
                                     UpdateFileForm form, uint32_t start_key = 0);
// The same over an input that is already open and positioned at the file's start.
void attach_update_reader(UpdateReader& reader, UpdateInput input, UpdateFileForm form,
                          uint32_t start_key = 0);

// Reads the next record line into reader.record_line: 0 when there is one, -1 at the end of the
// data. It judges nothing; check_update_record does.
//
// Plain form, read as text: CR LF counts as one LF, a byte 0x1A ends the file. A line ends at LF,
// CR, the end of the file or a byte 0xFF (none of them kept); the data ends where a line would
// begin with the end of the file, 0xFF or NUL. An empty line is a record line of no characters.
//
// Scrambled form: one pair of words per record, decoded in memory to the text word 1, ":",
// text word 2 and a line feed; the line is kept up to its first line feed, so a decoded line
// feed ends it early. The data ends at the first pair whose word B is not whole (a trailing
// piece of fewer than eight bytes is ignored) or is all ones.
[[nodiscard]] int read_update_record(UpdateReader& reader);

// Bytes of a page of the controller's program memory: a record's page is its address / 64.
inline constexpr int kUpdatePageSize = 64;
// The controller's chip has 8 KiB of program memory, 128 pages. The link's one-byte page number
// could name 256, but a page beyond the flash can only land on another page or nowhere.
inline constexpr int kFlashPages = 128;
inline constexpr int kHighestUpdatePage = kFlashPages - 1;

// What is wrong with a record line, first rule first.
enum class RecordFault {
    None,
    // Position 4 is not ":" (also a line of fewer than five characters): "file error 5!".
    NoSeparator,
    // One of positions 0 to 8 is missing or holds a character outside "0" to "F" (codes 48
    // to 70; lower-case digits fail): "file error 6!".
    InvalidCharacter,
    // An address (0 to 3) or data (7, 8) position holds one of ":;<=>?@" (58 to 64), which pass
    // the range but have no hexadecimal value: refused with "file error 6!" as well.
    NotHexDigit,
    // The address lies on a page above kHighestUpdatePage, beyond the chip's flash: loaded, its
    // byte would go into another page or nowhere. Refused with "file error 6!" as well.
    PageOutOfRange,
};

// Checks one record line against every rule, in their order.
[[nodiscard]] RecordFault check_update_record(std::string_view record_line);

// The values a record line gives: the hexadecimal number of the digits from position 0 (at
// most four) and of those from position 7 (at most two); reading stops at the first character
// that is no hexadecimal digit. Meaningful for a line check_update_record passed.
struct RecordValues {
    uint16_t address = 0;
    uint8_t data_byte = 0;
};
[[nodiscard]] RecordValues read_record_values(std::string_view record_line);

// A whole pass: the number of record lines the reader delivers before the end of the data,
// and the first that breaks a rule (numbered from 1; 0 when none does). on_accepted, when
// given, gets the values of every record that keeps the rules, in file order.
struct RecordScan {
    int record_count = 0;
    int first_fault_number = 0;
    RecordFault first_fault = RecordFault::None;
};
[[nodiscard]] RecordScan scan_update_records(
    UpdateReader& reader, const std::function<void(const RecordValues&)>& on_accepted = {});

// The two controller versions a bare file name carries: characters 1 to 4 and 6 to 9, each read
// as a hexadecimal number of at most four digits from its first character. A field that does
// not start with a hexadecimal digit carries no version. Example: "V1011-1012.upd".
struct UpdateFileVersions {
    std::optional<int> first;
    std::optional<int> second;
};
[[nodiscard]] UpdateFileVersions read_update_file_versions(std::string_view file_name);
// The file fits a controller whose version word equals either version of its name.
[[nodiscard]] bool update_file_fits(std::string_view file_name, int version_word);

}  // namespace vl
