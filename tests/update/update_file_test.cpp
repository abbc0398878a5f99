// Update files in both forms: how the form is told, the scrambled checksum, the record reader,
// the record rules and values, and the versions a file name carries.

#include "update/update_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/update/update_dir.h"
#include "update/scrambling.h"
#include "vlupd/update_writer.h"

namespace vl {
namespace {

using pack::LoadByte;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Every record line a reader delivers, in order.
std::vector<std::string> lines_of(const std::string& path, UpdateFileForm form,
                                  uint32_t start_key = 0) {
    UpdateReader reader;
    // Zero means opened. The helper returns a value, so it can't use a fatal ASSERT; it records
    // the failure and gives back no lines.
    if (open_update_reader(reader, path, form, start_key) != 0) {
        ADD_FAILURE() << "cannot open " << path;
        return {};
    }
    std::vector<std::string> lines;
    while (read_update_record(reader) == 0) {
        // The line is copied out because the reader's record_line changes with the next read.
        lines.push_back(reader.record_line);
    }
    // The end of the data stays the end, whatever bytes follow what ended it.
    EXPECT_EQ(read_update_record(reader), -1) << path;
    return lines;
}

// The check runs first because it yields the start key that decoding needs. A wrong verdict fails
// the test but the lines are still read, so the caller's comparison shows what they decode to.
std::vector<std::string> scrambled_lines_of(const std::string& path) {
    const ScrambledCheck check = verify_scrambled_file(path);
    EXPECT_EQ(check.verdict, ScrambledVerdict::Matches) << path;
    return lines_of(path, UpdateFileForm::ScrambledForm, check.start_key);
}

// Takes int so that values such as 0xFF can stand in the braces; a list of char would reject them
// as narrowing where char is signed.
std::string bytes_of(std::initializer_list<int> values) {
    std::string bytes;
    for (const int v : values) {
        bytes.push_back(static_cast<char>(v));
    }
    return bytes;
}

// A page and a half with a gap, so that addresses cross a page and use all four digits.
const std::vector<LoadByte> kFirmware = {
    {0x0000, 0x0C}, {0x0001, 0x94}, {0x003F, 0xFF}, {0x0040, 0x00}, {0x1A2B, 0x5A},
};

// Packs one firmware in both forms and follows it back: form, record lines, rules and values. The
// two forms must differ in nothing but the line feed that the scrambled reader leaves on its
// lines.
TEST(UpdateFile, BothFormsDeliverTheSameRecordsAndValues) {
    test::UpdateDirectory dir;
    const std::string plain = dir.put("plain.upd", pack::plain_update_text(kFirmware));
    const std::string scrambled = dir.put("scrambled.upd", pack::scrambled_update_bytes(kFirmware));
    EXPECT_EQ(detect_update_form(plain), UpdateFileForm::PlainForm);
    EXPECT_EQ(detect_update_form(scrambled), UpdateFileForm::ScrambledForm);

    // A load becomes four address digits, a colon and four data digits, of which the last two
    // carry the byte: 0x5A at 0x1A2B gives "1A2B:005A".
    const std::vector<std::string> plain_lines = lines_of(plain, UpdateFileForm::PlainForm);
    EXPECT_THAT(plain_lines,
                ElementsAre("0000:000C", "0001:0094", "003F:00FF", "0040:0000", "1A2B:005A"));
    // The scrambled form keeps the decoded line feed.
    std::vector<std::string> scrambled_lines = scrambled_lines_of(scrambled);
    for (std::string& line : scrambled_lines) {
        // Fatal, so that pop_back never removes a character that belongs to the record.
        ASSERT_EQ(line.back(), '\n');
        line.pop_back();
    }
    EXPECT_EQ(scrambled_lines, plain_lines);

    // Closes the round trip: each line must pass the rules and give back the address and byte it
    // was packed from.
    for (std::size_t i = 0; i < kFirmware.size(); ++i) {
        EXPECT_EQ(check_update_record(plain_lines[i]), RecordFault::None) << plain_lines[i];
        const RecordValues values = read_record_values(plain_lines[i]);
        EXPECT_EQ(values.address, kFirmware[i].address);
        EXPECT_EQ(values.data_byte, kFirmware[i].value);
    }
}

// Byte four counts from zero and is the colon of "0000:000C". The length matters as well:
// "xxxx:xxx" has just the eight bytes needed and is plain, while "0000:00" has seven and is taken
// as scrambled. An empty file therefore has a form, but a missing one has none.
TEST(UpdateFile, FormIsToldByByteFourAlone) {
    struct Case {
        std::string bytes;
        UpdateFileForm form;
    };
    const Case cases[] = {
        {"0000:000C\n", UpdateFileForm::PlainForm},
        {"xxxx:xxx", UpdateFileForm::PlainForm},     // whatever else the file holds
        {"0000:00", UpdateFileForm::ScrambledForm},  // fewer than eight bytes
        {"0000;000C\n", UpdateFileForm::ScrambledForm},
        {"", UpdateFileForm::ScrambledForm},
    };
    test::UpdateDirectory dir;
    for (const Case& c : cases) {
        EXPECT_EQ(detect_update_form(dir.put("f.upd", c.bytes)), c.form) << c.bytes;
    }
    EXPECT_EQ(detect_update_form((dir.path() / "missing.upd").string()), std::nullopt);
}

// Flips one bit at a time and expects the verdict to change just where the sum or its stored value
// is touched. Header words are four bytes long, so offset 75 is the last byte of word 18, 76 the
// first of word 19 and 87 the last of word 21.
TEST(UpdateFile, ChecksumCoversAllButWords19To21) {
    test::UpdateDirectory dir;
    const std::string good = pack::scrambled_update_bytes(kFirmware);
    // Fatal, because a mismatch below proves nothing unless the unchanged file matches.
    ASSERT_EQ(verify_scrambled_file(dir.put("good.upd", good)).verdict, ScrambledVerdict::Matches);
    struct Case {
        std::size_t offset;
        int bit;
        ScrambledVerdict verdict;
    };
    // A flip in the very last byte shows that the sum runs to the end of the body.
    const std::size_t last_body_byte = good.size() - 1;
    const Case cases[] = {
        {kScrambledHeaderSize + 5, 0, ScrambledVerdict::Mismatch},  // a body word
        {last_body_byte, 7, ScrambledVerdict::Mismatch},
        {0, 3, ScrambledVerdict::Mismatch},   // header word 0
        {75, 6, ScrambledVerdict::Mismatch},  // header word 18
        {76, 0, ScrambledVerdict::Matches},   // header word 19
        {79, 7, ScrambledVerdict::Matches},
        {84, 0, ScrambledVerdict::Matches},  // header word 21
        {87, 5, ScrambledVerdict::Matches},
        {kCheckWordOffset, 0, ScrambledVerdict::Mismatch},
        {kKeyWordOffset + 1, 2, ScrambledVerdict::Mismatch},  // changes the start key too
        {100, 4, ScrambledVerdict::Mismatch},                 // header words 23-39
    };
    for (const Case& c : cases) {
        // Starts again from the good bytes, so each case differs from them in a single bit: offset
        // 0 with bit 3 is changed by 0x08.
        std::string bytes = good;
        bytes[c.offset] = static_cast<char>(bytes[c.offset] ^ (1 << c.bit));
        EXPECT_EQ(verify_scrambled_file(dir.put("changed.upd", bytes)).verdict, c.verdict)
            << "offset " << c.offset << " bit " << c.bit;
    }
}

// The sum works on whole words of four bytes, so three stray bytes can't form another one. The
// file cut to 91 bytes lacks the last byte of key_word, which takes up offsets 88 to 91.
TEST(UpdateFile, ScrambledChecksumEndsAtTheLastWholeOrFirstAllOnesWord) {
    test::UpdateDirectory dir;
    const std::string good = pack::scrambled_update_bytes(kFirmware);
    // Stray bytes after the last whole word count for nothing.
    EXPECT_EQ(verify_scrambled_file(dir.put("stray.upd", good + "abc")).verdict,
              ScrambledVerdict::Matches);
    // An all-ones word reads as the end: what follows it is not summed.
    const std::string end_word = bytes_of({0xFF, 0xFF, 0xFF, 0xFF});
    // The word after the end mark is not zero, so it would upset the sum if it were counted.
    EXPECT_EQ(
        verify_scrambled_file(dir.put("end.upd", good + end_word + "\x12\x34\x56\x78")).verdict,
        ScrambledVerdict::Matches);
    // A file that ends before key_word is whole is refused, never read with a made-up key.
    EXPECT_EQ(verify_scrambled_file(dir.put("short.upd", good.substr(0, 91))).verdict,
              ScrambledVerdict::Mismatch);
    // A file that can't be opened has its own verdict, apart from one whose content is wrong.
    EXPECT_EQ(verify_scrambled_file((dir.path() / "missing.upd").string()).verdict,
              ScrambledVerdict::CannotOpen);
}

// The key depends on key_word alone. A caller that wants to know whether the file is intact must
// look at the verdict, since a start key comes back with a mismatch too.
TEST(UpdateFile, StartKeyComesFromKeyWordWhateverTheVerdict) {
    test::UpdateDirectory dir;
    std::string bytes = pack::scrambled_update_bytes(kFirmware);
    // Put together with the lowest byte first. The casts to uint8_t keep a signed char of 0x80 or
    // more from spreading its sign over the higher bytes, and the top byte is widened to uint32_t
    // so that the shift by 24 can't reach an int's sign bit.
    const uint32_t key_word = static_cast<uint8_t>(bytes[88]) |
                              static_cast<uint8_t>(bytes[89]) << 8 |
                              static_cast<uint8_t>(bytes[90]) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(bytes[91])) << 24;
    // The addition comes before the exclusive or, and wraps modulo 2^32 because the operands are
    // unsigned; the other order would give a different key.
    const uint32_t expected = (key_word + kScrambleAddend) ^ kScrambleMask;
    EXPECT_EQ(verify_scrambled_file(dir.put("good.upd", bytes)).start_key, expected);
    // Byte 0 belongs to header word 0, which is summed but lies outside key_word: the verdict
    // turns while the key stays.
    bytes[0] ^= 1;
    const ScrambledCheck wrong = verify_scrambled_file(dir.put("wrong.upd", bytes));
    EXPECT_EQ(wrong.verdict, ScrambledVerdict::Mismatch);
    EXPECT_EQ(wrong.start_key, expected);
}

// A record is stored as a pair of words, eight bytes in all. Up to seven bytes left over can't
// complete a pair and must not produce a fourth record.
TEST(UpdateFile, ScrambledBodyEndsAtTheFirstIncompletePair) {
    test::UpdateDirectory dir;
    const std::vector<std::string> records = {"0000:0001", "0001:0002", "0002:0003"};
    const std::string file = pack::scrambled_update_bytes(records, 7);
    for (const std::string& stray : {std::string(), std::string("abc"), std::string(7, 'x')}) {
        const std::string path = dir.put("stray.upd", file + stray);
        // Reads with the start key directly instead of through scrambled_lines_of: seven stray
        // bytes contain one whole word, which enters the checksum and makes the verdict a
        // mismatch, though the records are still readable.
        EXPECT_EQ(
            lines_of(path, UpdateFileForm::ScrambledForm, verify_scrambled_file(path).start_key)
                .size(),
            3u)
            << stray.size() << " stray bytes";
    }
    // A header alone holds no record; so does a file shorter than its header.
    const std::string header_only = dir.put("header.upd", pack::scrambled_update_bytes({}, 7));
    // The checksum of a bare header holds, so a matching verdict doesn't promise that the file has
    // a record.
    EXPECT_EQ(verify_scrambled_file(header_only).verdict, ScrambledVerdict::Matches);
    EXPECT_TRUE(scrambled_lines_of(header_only).empty());
    EXPECT_TRUE(
        lines_of(dir.put("short.upd", file.substr(0, 100)), UpdateFileForm::ScrambledForm).empty());
}

// The end mark is looked for in the bytes as stored, in the second word of a pair too. The pair
// that contains it is dropped, and the intact third pair behind it is not read.
TEST(UpdateFile, AllOnesWordBEndsTheRecords) {
    test::UpdateDirectory dir;
    const std::string file = pack::scrambled_update_bytes(
        std::vector<std::string>{"0000:0001", "0001:0002", "0002:0003"}, 7);
    std::string bytes = file;
    for (int i = 0; i < 4; ++i) {
        // Skips the eight bytes of the first pair and the four of the second pair's word A.
        bytes[kScrambledHeaderSize + 12 + i] = '\xFF';  // word B of the second of three pairs
    }
    // The changed bytes lie in the body, so key_word and the start key are those of the good file.
    EXPECT_EQ(lines_of(dir.put("end.upd", bytes), UpdateFileForm::ScrambledForm,
                       verify_scrambled_file(dir.put("good.upd", file)).start_key),
              std::vector<std::string>{"0000:0001\n"});
}

// What follows the line feed within the same pair is thrown away and doesn't become a line of its
// own: three pairs give three lines, and the third is whole again.
TEST(UpdateFile, DecodedLineFeedEndsTheScrambledLineEarly) {
    test::UpdateDirectory dir;
    const std::string path = dir.put(
        "lf.upd", pack::scrambled_update_bytes(
                      std::vector<std::string>{"00\n0:0001", "0001:00\n2", "0002:0003"}, 9));
    const std::vector<std::string> lines = scrambled_lines_of(path);
    EXPECT_THAT(lines, ElementsAre("00\n", "0001:00\n", "0002:0003\n"));
    // "00\n" has three characters, so no colon can stand at position four. The second line has its
    // colon but carries the line feed at position seven, where a digit is due. In the third the
    // line feed comes after the nine characters that are checked.
    EXPECT_EQ(check_update_record(lines[0]), RecordFault::NoSeparator);
    EXPECT_EQ(check_update_record(lines[1]), RecordFault::InvalidCharacter);
    EXPECT_EQ(check_update_record(lines[2]), RecordFault::None);
}

// Covers the line ends and end marks of the plain form. In "0001:0002\r\r\n" the first carriage
// return ends the record, and the second forms one line end with the line feed, which leaves an
// empty line.
TEST(UpdateFile, PlainLinesAreReadAsText) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Longer than a record line may be. The reader keeps the first kRecordLineCapacity characters
    // and drops the rest up to the line feed, so the next record starts clean.
    const std::string long_line(70, 'A');
    // Literals are split after \x1A and \xFF because the digits that follow would otherwise be
    // read as part of the escape. Those with a null byte pass their length, 21 or 10, since a
    // string built from the bare literal would stop there. A null byte ends the data at a line's
    // start but is kept within a line.
    const Case cases[] = {
        {"0000:0001\n0001:0002", {"0000:0001", "0001:0002"}},  // no final line feed
        {"0000:0001\n\n", {"0000:0001", ""}},                  // an empty line is a record
        {"0000:0001\r\n0001:0002\r\n", {"0000:0001", "0001:0002"}},
        {"0000:0001\r0001:0002\r\r\n", {"0000:0001", "0001:0002", ""}},
        {"0000:0001\n\x1A"
         "0001:0002\n",
         {"0000:0001"}},  // 0x1A ends the file
        {"0000:00\x1A"
         "01\n0001:0002\n",
         {"0000:00"}},
        {"0000:0001\xFF"
         "0001:0002",
         {"0000:0001", "0001:0002"}},  // 0xFF ends a line
        {"0000:0001\n\xFF"
         "0001:0002\n",
         {"0000:0001"}},  // and the data, at a line's start
        {std::string("0000:0001\n\0"
                     "0001:0002\n",
                     21),
         {"0000:0001"}},
        {std::string("00\0"
                     "0:0001\n",
                     10),
         {std::string("00\0"
                      "0:0001",
                      9)}},
        {long_line + "\n0000:0001\n", {long_line.substr(0, kRecordLineCapacity), "0000:0001"}},
        {"", {}},
    };
    test::UpdateDirectory dir;
    for (const Case& c : cases) {
        EXPECT_EQ(lines_of(dir.put("p.upd", c.bytes), UpdateFileForm::PlainForm), c.lines)
            << testing::PrintToString(c.bytes);
    }
}

// The colon at position four is asked for first, then nine characters from "0" to "F", then true
// hex digits in the address and the last two positions. The page is the address divided by 64:
// 0x1FFF gives 127 and passes, 0x2000 gives 128 and is refused.
TEST(UpdateFile, RecordRules) {
    struct Case {
        std::string line;
        RecordFault fault;
    };
    const Case cases[] = {
        {"1A2B:00C5", RecordFault::None},
        {"1A2B:00C5 and anything after", RecordFault::None},
        {"1A2B:@?C5", RecordFault::None},  // positions 5 and 6 take any of "0" to "F"
        {"1A2B:;:C5", RecordFault::None},
        {"1A2B-00C5", RecordFault::NoSeparator},
        {"1A2B", RecordFault::NoSeparator},  // shorter than five
        {"", RecordFault::NoSeparator},
        {"1A2B:", RecordFault::InvalidCharacter},  // five to eight characters
        {"1A2B:00C", RecordFault::InvalidCharacter},
        {"1a2B:00C5", RecordFault::InvalidCharacter},  // lower case
        {"1A2B:00c5", RecordFault::InvalidCharacter},
        {"1A2B:0/C5", RecordFault::InvalidCharacter},  // 47, just below "0"
        {"1A2G:00C5", RecordFault::InvalidCharacter},  // 71, just above "F"
        {"1A2B:00C\n", RecordFault::InvalidCharacter},
        {std::string("1A2B:0\0C5", 9), RecordFault::InvalidCharacter},
        {"1A2B:00C\xC5", RecordFault::InvalidCharacter},
        {":A2B:00C5", RecordFault::NotHexDigit},  // 58 to 64 pass the range, have no value
        {"1A2@:00C5", RecordFault::NotHexDigit},
        {"1A2B:00;5", RecordFault::NotHexDigit},
        {"1A2B:00C?", RecordFault::NotHexDigit},
        {"1FFF:00C5", RecordFault::None},  // the last byte of page 127, the last of the flash
        {"2000:00C5", RecordFault::PageOutOfRange},
        {"3FFF:00C5", RecordFault::PageOutOfRange},
        {"4000:00C5", RecordFault::PageOutOfRange},
        {"FFFF:00C5", RecordFault::PageOutOfRange},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_update_record(c.line), c.fault) << testing::PrintToString(c.line);
    }
}

// Reading values checks nothing: a short line, or an address beyond the flash, still gives
// numbers. The rules must therefore be applied first. In "12:4:00A" the address stops at the colon
// after 0x12, and the data byte has one digit left at position seven, which gives 0x0A.
TEST(UpdateFile, ValuesReadTheHexDigitsFromTheirFirstPosition) {
    struct Case {
        std::string line;
        uint16_t address;
        uint8_t data_byte;
    };
    const Case cases[] = {
        {"FFFF:00FF", 0xFFFF, 0xFF},
        {"0040:1234", 0x0040, 0x34},  // positions 5 and 6 do not count
        {"12:4:00A", 0x12, 0x0A},     // reading stops at a character that is no digit
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const RecordValues values = read_record_values(c.line);
        EXPECT_EQ(values.address, c.address) << c.line;
        EXPECT_EQ(values.data_byte, c.data_byte) << c.line;
    }
}

// The fourth line is faulty as well, yet the third is the one reported. Numbers count from one,
// and the scan goes on past a fault, so all five records are counted.
TEST(UpdateFile, ScanCountsEveryRecordAndNamesTheFirstFault) {
    test::UpdateDirectory dir;
    const std::string path =
        dir.put("p.upd", "0000:0001\n0001:0002\n0002-0003\n0003:000g\n0004:0005\n");
    UpdateReader reader;
    ASSERT_EQ(open_update_reader(reader, path, UpdateFileForm::PlainForm), 0);
    const RecordScan scan = scan_update_records(reader);
    EXPECT_EQ(scan.record_count, 5);
    EXPECT_EQ(scan.first_fault_number, 3);
    EXPECT_EQ(scan.first_fault, RecordFault::NoSeparator);
}

TEST(UpdateFile, OnlyRegularFilesOpen) {
    test::UpdateDirectory dir;
    const std::string fifo = (dir.path() / "fifo.upd").string();
    // A plain blocking open of a pipe for reading waits until someone writes to it, so an opener
    // that didn't refuse the pipe would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A pipe, a directory and a missing path must look alike to all three entry points, each of
    // which opens the path on its own.
    for (const std::string& path :
         {fifo, dir.path().string(), (dir.path() / "missing.upd").string()}) {
        UpdateReader reader;
        EXPECT_EQ(open_update_reader(reader, path, UpdateFileForm::PlainForm), 1) << path;
        EXPECT_EQ(detect_update_form(path), std::nullopt) << path;
        EXPECT_EQ(verify_scrambled_file(path).verdict, ScrambledVerdict::CannotOpen) << path;
    }
}

TEST(UpdateFile, AFileBeyondTheSizeLimitIsToldWithoutReadingIt) {
    test::UpdateDirectory dir;
    const std::string path = dir.put("big.upd", "0000:0001\n");
    const struct {
        std::uintmax_t size;
        bool too_large;
    } cases[] = {
        {0, false}, {10, false}, {kLargestUpdateFile, false}, {kLargestUpdateFile + 1, true}};
    for (const auto& c : cases) {
        // Growing a file this way fills it with zeros, so no large content has to be written by
        // the test. The limit itself is still accepted; one byte more is not.
        std::filesystem::resize_file(path, c.size);
        const UpdateInput input = open_update_input(path);
        ASSERT_TRUE(input);
        EXPECT_EQ(update_input_too_large(input.get()), c.too_large) << c.size;
        // Measuring the size must not move the position, because whoever reads next expects the
        // first byte.
        EXPECT_EQ(std::ftell(input.get()), 0) << "left at its start";
    }
}

// The fields sit at fixed places: four hex digits from position one and four from position six, in
// either case and with any character between. In "V10-1-1012.upd" the first field stops at
// position three and gives 0x10, while the second is still found at its place.
TEST(UpdateFile, NameCarriesTwoVersions) {
    struct Case {
        std::string name;
        std::optional<int> first;
        std::optional<int> second;
    };
    const Case cases[] = {
        {"V1011-1012.upd", 0x1011, 0x1012},       {"x3a0f_31FF_beta.upd", 0x3A0F, 0x31FF},
        {"VX011-1012.upd", std::nullopt, 0x1012},  // no digit at the field's start
        {"V10-1-1012.upd", 0x10, 0x1012},          // a field ends at its first non-digit
        {"V1011-.upd", 0x1011, std::nullopt},     {"V1011", 0x1011, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const UpdateFileVersions versions = read_update_file_versions(c.name);
        EXPECT_EQ(versions.first, c.first) << c.name;
        EXPECT_EQ(versions.second, c.second) << c.name;
    }
    // One matching field is enough, whether it is the first or the second.
    EXPECT_TRUE(update_file_fits("V1011-1012.upd", 0x1011));
    EXPECT_TRUE(update_file_fits("V1011-1012.upd", 0x1012));
    EXPECT_FALSE(update_file_fits("V1011-1012.upd", 0x1013));
    EXPECT_TRUE(update_file_fits("VX011-1012.upd", 0x1012));
    // An absent field must stay absent and not turn into zero, or a controller with version 0
    // would seem to fit this name.
    EXPECT_FALSE(update_file_fits("VX011-1012.upd", 0));  // a missing field matches nothing
}

}  // namespace
}  // namespace vl
