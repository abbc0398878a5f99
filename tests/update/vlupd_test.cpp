// The packer: the Intel HEX reader, and `vlupd pack` and `vlupd check` end to end through the
// program's own reader.

#include "vlupd/vlupd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sysexits.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/program_version.h"
#include "tests/update/update_dir.h"
#include "update/update_file.h"
#include "vlupd/intel_hex.h"
#include "vlupd/update_check.h"
#include "vlupd/update_writer.h"

namespace vl::pack {
namespace {

using testing::HasSubstr;
using Json = nlohmann::json;

// Pads to at least four uppercase digits, the way the tool's messages and reports write an address
// or a version: 0x40 gives "0040".
std::string hex_text(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

// One Intel HEX record with its checksum.
std::string hex_record(int type, int offset, const std::vector<int>& data) {
    // The four header bytes come first: data count, offset high byte, offset low byte, record
    // type. Offset 0x1FFF is therefore split into 1F and FF. The count has a single byte, so data
    // must stay within 255 bytes.
    std::vector<int> bytes = {static_cast<int>(data.size()), offset >> 8, offset & 0xFF, type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    int sum = 0;
    std::string line = ":";
    char pair[4];
    for (const int b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b & 0xFF);
        line += pair;
        sum += b;
    }
    // The checksum is the two's complement of the sum's low byte, so that all bytes of a record
    // add up to zero modulo 256. A low byte of 00 makes 0x100 - 0 = 0x100, which the outer mask
    // brings back to 00; without it three digits would be printed.
    std::snprintf(pair, sizeof pair, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return line + pair + "\n";
}

// Bytes 00 00 00 01 add up to 1, which gives the line ":00000001FF". It has to be defined above
// kFirmwareHex, whose initialiser uses it, because variables in one source file are initialised in
// the order they are defined.
const std::string kEnd = hex_record(1, 0, {});

// Turns the loads into pairs of ints, which compare with == and which a failed expectation prints
// as numbers. Order and duplicates are kept, so a comparison also checks the order in which a
// reader returned the bytes.
std::vector<std::pair<int, int>> pairs_of(const std::vector<LoadByte>& bytes) {
    std::vector<std::pair<int, int>> pairs;
    for (const LoadByte& b : bytes) {
        pairs.emplace_back(b.address, b.value);
    }
    return pairs;
}

// Every case must read without an error and give its bytes in ascending address order, whatever
// order the records had in the text.
TEST(IntelHex, ReadsDataAtTheAddressesItsRecordsGive) {
    using Pairs = std::vector<std::pair<int, int>>;
    struct Case {
        std::string name;
        std::string text;
        Pairs bytes;
    };
    // An extended segment value counts in units of 16: 0x0100 * 16 + 0x0010 = 0x1010. An extended
    // linear value is the upper half of the address, and a later one replaces the earlier, so 0001
    // followed by 0000 leaves the data at its plain offset. In the lower-case record
    // 01+00+05+00+55 is 5B, and 100 - 5B gives the checksum a5.
    const Case cases[] = {
        {"data in address order",
         hex_record(0, 0x0040, {1, 2}) + hex_record(0, 0, {3}) + kEnd,
         {{0, 3}, {0x40, 1}, {0x41, 2}}},
        {"extended segment",
         hex_record(2, 0, {0x01, 0x00}) + hex_record(0, 0x0010, {9}) + kEnd,
         {{0x1010, 9}}},
        {"extended linear back to zero",
         hex_record(4, 0, {0x00, 0x01}) + hex_record(4, 0, {0x00, 0x00}) +
             hex_record(0, kHighestLoadAddress, {5}) + kEnd,
         {{kHighestLoadAddress, 5}}},
        {"start addresses are ignored",
         hex_record(3, 0, {0, 0, 0x1E, 0}) + hex_record(5, 0, {0, 0, 0x1E, 0}) +
             hex_record(0, 2, {6}) + kEnd,
         {{2, 6}}},
        {"lower case, CR LF, blanks and blank lines",
         "\r\n  :0100050055a5\r\n\n" + kEnd,
         {{5, 0x55}}},
        {"nothing after the end is read", hex_record(0, 1, {1}) + kEnd + "garbage\n", {{1, 1}}},
    };
    for (const Case& c : cases) {
        const HexResult result = read_intel_hex(c.text);
        EXPECT_EQ(result.error, "") << c.name;
        EXPECT_EQ(pairs_of(result.bytes), c.bytes) << c.name;
    }
}

// A refusal has to name the line of the fault and return no bytes, even where sound data records
// came before it. The expected texts are substrings, so a case may quote just the start of a
// message.
TEST(IntelHex, RefusesDamagedOrUnfittingFilesWithTheLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string data = hex_record(0, 0, {1, 2, 3});
    std::string wrong_sum = data;
    // The last character is the line feed, so size() - 2 is the final checksum digit. Flipping its
    // lowest bit turns F7 into F6: still a hexadecimal digit, so the record fails on its checksum
    // and not on its characters.
    wrong_sum[wrong_sum.size() - 2] ^= 1;
    const Case cases[] = {
        {data + "0100000001FE\n" + kEnd, "line 2: a record starts with \":\""},
        {data + ":0100000001F\n" + kEnd, "line 2: a record has an even number"},
        {data + ":01000000G1FE\n" + kEnd, "line 2: \"G1\" is not a hexadecimal byte"},
        {data + ":0200000001FD\n" + kEnd, "line 2: the record's length does not match"},
        {":00\n" + kEnd, "line 1: the record's length does not match"},
        {wrong_sum + kEnd, "line 1: checksum"},
        {data + hex_record(6, 0, {}) + kEnd, "line 2: record type 06 is not known"},
        {hex_record(0, kHighestLoadAddress, {1, 2}) + kEnd,
         "line 1: address " + hex_text(kHighestLoadAddress + 1) +
             " is outside program memory (0000 to " + hex_text(kHighestLoadAddress) + ")"},
        {hex_record(4, 0, {0, 1}) + hex_record(0, 0, {1}) + kEnd, "line 2: address 10000"},
        {hex_record(2, 0, {0x04, 0x00}) + hex_record(0, 0, {1}) + kEnd, "line 2: address 4000"},
        {data + "\n" + hex_record(0, 2, {9}) + kEnd,
         "line 3: address 0002 is given twice (first on line 1)"},
        {hex_record(2, 0, {1}) + kEnd, "line 1: an extended address record holds two bytes"},
        {hex_record(1, 0, {0}), "line 1: an end-of-file record holds no data"},
        {data + "\n", "line 2: the file ends without an end-of-file record"},
        {kEnd, "the file holds no data"},
        {"", "the file is empty"},
    };
    for (const Case& c : cases) {
        const HexResult result = read_intel_hex(c.text);
        EXPECT_THAT(result.error, HasSubstr(c.error)) << c.text;
        EXPECT_TRUE(result.bytes.empty()) << c.text;
    }
}

// What one run leaves behind: the exit status, compared with the EX_ codes of sysexits.h, and the
// text of the two output streams kept apart, so that a test can tell reports from errors.
struct VlupdRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the tool inside the test process, with string streams in place of the standard ones. The
// arguments start with the command, without a program name in front.
VlupdRun vlupd(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_vlupd(args, out, err);
    return {status, out.str(), err.str()};
}

// Two pages and a byte on a third, with a gap.
const std::string kFirmwareHex = hex_record(0, 0x0000, {0x0C, 0x94, 0x34, 0x00}) +
                                 hex_record(0, 0x003E, {0x11, 0x22, 0x33}) +
                                 hex_record(0, 0x1FFF, {0xFF}) + kEnd;
// A page is 64 bytes, so 003F is the last byte of page 0, 0040 the first of page 1, and 1FFF the
// last of page 127: eight records on three pages. The FF at 1FFF counts as data like any other
// value. The list is in ascending order because it is compared element by element.
const std::vector<std::pair<int, int>> kFirmwareBytes = {
    {0x0000, 0x0C}, {0x0001, 0x94}, {0x0002, 0x34}, {0x0003, 0x00},
    {0x003E, 0x11}, {0x003F, 0x22}, {0x0040, 0x33}, {0x1FFF, 0xFF}};

// Takes one HEX file through pack, then reads the result back by three routes: the file report,
// the record reader and the check command. Both forms must agree with the same list of bytes.
TEST(Vlupd, PackedFilesOfBothFormsReadBackAsTheHexBytes) {
    test::UpdateDirectory dir;
    const std::string hex = dir.put("firmware.hex", kFirmwareHex);
    std::vector<std::vector<std::string>> lines_of_form;
    for (const std::string form : {"plain", "scrambled"}) {
        // Both forms are packed under the same file name, which comes from the versions alone, so
        // each needs a directory of its own. It is created first because pack refuses an output
        // path that is not a directory.
        const std::filesystem::path out_dir = dir.path() / form;
        std::filesystem::create_directory(out_dir);
        // The second version is given in lower case on purpose: the file name and the reports
        // below must show it as 3A0F.
        const VlupdRun pack =
            vlupd({"pack", "--versions", "1011,3a0f", "--form", form, hex, "-o", out_dir.string()});
        // An assertion, not an expectation, because all that follows reads the packed file. A
        // failure here leaves the whole test, including the other form.
        ASSERT_EQ(pack.status, EX_OK) << pack.err;
        const std::string path = (out_dir / "V1011-3A0F.upd").string();
        EXPECT_EQ(pack.out, path + ": " + form + ", 8 records, 3 pages\n");

        const UpdateFileReport report = inspect_update_file(path);
        EXPECT_EQ(refusal_of(report), Refusal::None);
        // Compares two truth values, so it fails both when a scrambled file is taken for plain and
        // when a plain one is taken for scrambled.
        EXPECT_EQ(report.form == UpdateFileForm::ScrambledForm, form == "scrambled");
        EXPECT_EQ(pairs_of(report.loads), kFirmwareBytes) << form;
        EXPECT_EQ(report.versions.first, 0x1011);
        EXPECT_EQ(report.versions.second, 0x3A0F);

        // The program's reader sees the same record lines in both forms.
        const ScrambledCheck check = verify_scrambled_file(path);
        UpdateReader reader;
        // Without an open reader the loop below would have nothing valid to read, so a nonzero
        // result ends the test.
        ASSERT_EQ(open_update_reader(reader, path, report.form, check.start_key), 0);
        std::vector<std::string> lines;
        while (read_update_record(reader) == 0) {
            // Nine characters are the record itself, as in "0000:000C": four address digits, the
            // colon and four more digits. Whatever follows them in the line stays out of the
            // comparison between the forms.
            lines.push_back(reader.record_line.substr(0, 9));
        }
        lines_of_form.push_back(lines);

        const VlupdRun check_run = vlupd({"check", path});
        EXPECT_EQ(check_run.status, EX_OK);
        // The report is compared whole, so a new, missing or reordered line fails here. The forms
        // differ in two lines: the form itself, and the checksum, which a plain file does not
        // have.
        EXPECT_EQ(
            check_run.out,
            "file:      V1011-3A0F.upd\n"
            "versions:  1011, 3A0F\n"
            "form:      " +
                form + "\n" +
                (form == "plain" ? "checksum:  none (plain form)\n" : "checksum:  matches\n") +
                "records:   8\n"
                "rules:     every record keeps them\n"
                "pages:     3\n"
                "addresses: 0000 to 1FFF\n"
                "verdict:   accepted\n");
    }
    // Index 0 is plain and 1 is scrambled, after the order of the loop. Both exist here, since a
    // failed assertion inside the loop would have left the test.
    EXPECT_EQ(lines_of_form[0], lines_of_form[1]);
    // The same bytes always pack to the same file.
    EXPECT_EQ(dir.read("scrambled/V1011-3A0F.upd"),
              scrambled_update_bytes(std::vector<LoadByte>{{0, 0x0C},
                                                           {1, 0x94},
                                                           {2, 0x34},
                                                           {3, 0},
                                                           {0x3E, 0x11},
                                                           {0x3F, 0x22},
                                                           {0x40, 0x33},
                                                           {0x1FFF, 0xFF}}));
}

// A file of the given bytes grown to more than the largest update file, without writing the
// rest: the file system keeps it sparse.
std::string put_oversized(const test::UpdateDirectory& dir, const std::string& name,
                          const std::string& bytes, std::uintmax_t size = kLargestUpdateFile + 1) {
    const std::string path = dir.put(name, bytes);
    // This overload throws when the file cannot be grown, so a test cannot go on with a file that
    // is smaller than it claims. The given bytes stay at the start, and the added part reads as
    // zeros.
    std::filesystem::resize_file(path, size);
    return path;
}

// Each file must be refused with a data error, with the report line that explains it and with the
// message the program itself would show.
TEST(Vlupd, CheckRefusesWhatTheProgramRefuses) {
    test::UpdateDirectory dir;
    std::string scrambled = scrambled_update_bytes(std::vector<LoadByte>{{0, 1}, {1, 2}, {2, 3}});
    // One bit is flipped after packing, so the packer's checksum no longer fits the contents. The
    // three records make the file long enough for this index to exist.
    scrambled[170] ^= 0x10;
    // Two records that keep all the rules, so that a case built on them is refused for its name or
    // its size alone.
    const std::string good_plain = plain_update_text(std::vector<LoadByte>{{0, 1}, {1, 2}});
    // In the cases below, records count from 1 and positions within a record from 0, so the "-" in
    // "0001-0002" is at position 4. Where two records are broken, the first is the one reported.
    // Address 2000 is on page 0x2000 / 64 = 128, one above the last. The huge file has 5 GiB, a
    // size that does not fit in 32 bits.
    struct Case {
        std::string path;
        std::string line;
        std::string message;  // the program's, quoted in the verdict
    };
    // Names that fit a controller, so that the file's own faults are what is refused.
    const Case cases[] = {
        {dir.put("V1011-1012 wrong.upd", scrambled), "checksum:  does not match\n", "wrong file!"},
        {dir.put("V1011-1012 header.upd", scrambled_update_bytes(std::vector<LoadByte>{})),
         "verdict:   refused: the file holds no record", "file error 4!"},
        {dir.put("V1011-1012 rule5.upd", "0000:0001\n0001-0002\n0002:000x\n"),
         "rules:     record 2 breaks them: no \":\" at position 4\n", "file error 5!"},
        {dir.put("V1011-1012 rule6.upd", "0000:0001\n0001:0002\n0002:000x\n"),
         "rules:     record 3 breaks them", "file error 6!"},
        {dir.put("V1011-1012 value.upd", "0000:00;1\n"), "in the address or the data byte",
         "file error 6!"},
        {dir.put("V1011-1012 page.upd", "1FFF:0001\n2000:0002\n"),
         "rules:     record 2 breaks them: an address on a page above 127, beyond the flash\n",
         "file error 6!"},
        // An empty file is no plain file, and too short for a checksum.
        {dir.put("V1011-1012 empty.upd", ""), "form:      scrambled\n", "wrong file!"},
        // A name without versions, or with versions of no family the program updates, fits no
        // controller, however sound the file.
        {dir.put("firmware.upd", good_plain), "versions:  none, none\n", "Datei nicht kompatibel!"},
        {dir.put("V2011-0012.upd", good_plain), "versions:  2011, 0012\n",
         "Datei nicht kompatibel!"},
        // Larger than any update file: refused from its size alone, in either form, as a file
        // that does not open.
        {put_oversized(dir, "V1011-1012 big.upd", good_plain),
         "form:      plain\nverdict:", "file error 1!"},
        {put_oversized(dir, "V1011-1012 huge.upd", scrambled_update_bytes(std::vector<LoadByte>{}),
                       std::uintmax_t{5} << 30),
         "form:      scrambled\nverdict:", "file error 1!"},
    };
    for (const Case& c : cases) {
        const VlupdRun run = vlupd({"check", c.path});
        EXPECT_EQ(run.status, EX_DATAERR) << c.path;
        EXPECT_THAT(run.out, HasSubstr(c.line)) << c.path;
        // The pattern ends in "$", so the verdict must be the last line, and [^\n]* keeps the
        // match within that line. The message goes into the pattern unescaped: one with characters
        // special to regular expressions would need escaping first.
        EXPECT_THAT(run.out, testing::ContainsRegex("verdict:   refused: [^\n]* \\(\"" + c.message +
                                                    "\"\\)\n$"))
            << c.path;
    }
    // A file that cannot be found has its own exit status, distinct from that of a file that was
    // read and refused.
    EXPECT_EQ(vlupd({"check", (dir.path() / "missing.upd").string()}).status, EX_NOINPUT);
}

TEST(Vlupd, CheckWarnsOfRecordsThatReturnToAPageAlreadyLeft) {
    test::UpdateDirectory dir;
    // Page 0, page 1, page 0 again (programmed a second time), page 1 again.
    const std::string path = dir.put(
        "V1011-1012.upd", plain_update_text(std::vector<LoadByte>{
                              {0x00, 1}, {0x01, 2}, {0x40, 3}, {0x02, 4}, {0x41, 5}, {0x41, 6}}));
    const VlupdRun run = vlupd({"check", path});
    EXPECT_EQ(run.status, EX_OK) << "the update programs such a file";
    // The pages by record are 0, 0, 1, 0, 1, 1. Records 4 and 5 go back to a page left earlier;
    // record 6 repeats an address but stays on its page, so it does not count. The text describes
    // the first return and gives the number of the others.
    EXPECT_THAT(run.out, HasSubstr("warning:   record 4 returns to page 0, which an earlier record "
                                   "left: the page is programmed again, and its earlier bytes "
                                   "are lost (1 more returns)\n"));
    EXPECT_THAT(run.out, HasSubstr("verdict:   accepted\n"));
    // Unlike the text, the JSON form lists every return with its record and page.
    const Json json = Json::parse(vlupd({"check", "--json", path}).out);
    EXPECT_EQ(json["page_returns"],
              Json::parse(R"([{"record": 4, "page": 0}, {"record": 5, "page": 1}])"));
    // Staying on a page, however many records it takes, is no return.
    const VlupdRun in_order =
        vlupd({"check", dir.put("V1011-1013.upd", plain_update_text(std::vector<LoadByte>{
                                                      {0x41, 1}, {0x40, 2}, {0x80, 3}}))});
    // The pages here are 1, 1, 2: going down in address within a page gives no warning.
    EXPECT_THAT(in_order.out, testing::Not(HasSubstr("warning")));
}

TEST(Vlupd, CheckReportsAsJsonToo) {
    test::UpdateDirectory dir;
    // The higher address comes first, so the lowest and highest addresses in the report cannot
    // simply be those of the first and last record. Moving from page 1 down to page 0 is no
    // return, as page 0 was not visited before.
    const std::string good =
        dir.put("V1011-1012.upd", plain_update_text(std::vector<LoadByte>{{0x40, 1}, {3, 2}}));
    const VlupdRun accepted = vlupd({"check", "--json", good});
    EXPECT_EQ(accepted.status, EX_OK);
    // Laid out as vlsetup-cli lays out its documents.
    EXPECT_TRUE(accepted.out.starts_with("{\n  \"file\": \"V1011-1012.upd\",\n")) << accepted.out;
    // Parsed documents compare by content, so key order and spacing do not matter here; the
    // expectation before this one covers the layout.
    EXPECT_EQ(Json::parse(accepted.out), Json::parse(R"({
        "file": "V1011-1012.upd", "versions": ["1011", "1012"], "form": "plain",
        "checksum": null, "records": 2, "first_broken_record": null, "pages": 2,
        "lowest_address": "0003", "highest_address": "0040", "page_returns": [],
        "verdict": "accepted", "message": null})"));
    std::string scrambled = scrambled_update_bytes(std::vector<LoadByte>{{0, 1}});
    // Address 1000 is still within the flash and the record keeps its form, so first_broken_record
    // stays null and the checksum is the sole reason for the refusal.
    scrambled[160] ^= 1;  // the address reads 1000 now, and the checksum tells
    // The name holds a quotation mark, a backslash and a control character, all of which JSON
    // requires to be escaped. It still begins with two fitting versions, so the name is not what
    // is refused.
    const VlupdRun refused =
        vlupd({"check", "--json", dir.put("V1011-1012 a\"b\\\x01.upd", scrambled)});
    EXPECT_EQ(refused.status, EX_DATAERR);
    EXPECT_EQ(Json::parse(refused.out), Json::parse(R"({
        "file": "V1011-1012 a\"b\\\u0001.upd", "versions": ["1011", "1012"],
        "form": "scrambled", "checksum": "mismatch", "records": 1,
        "first_broken_record": null, "pages": 1, "lowest_address": "1000",
        "highest_address": "1000", "page_returns": [], "verdict": "wrong_checksum",
        "message": "wrong file!"})"));
    const VlupdRun unfitting = vlupd({"check", "--json", dir.put("firmware.upd", "0000:0001\n")});
    EXPECT_EQ(Json::parse(unfitting.out)["verdict"], "fits_no_controller");
    EXPECT_EQ(Json::parse(unfitting.out)["message"], "Datei nicht kompatibel!");
}

// Each case has one fault, and must give its exit status and an error text while standard output
// stays empty and no file appears.
TEST(Vlupd, PackRefusesBadArgumentsAndInputAndWritesNothing) {
    test::UpdateDirectory dir;
    const std::string hex = dir.put("firmware.hex", kFirmwareHex);
    // The first byte beyond the flash the update programs.
    const int beyond_flash = static_cast<int>(kHighestLoadAddress) + 1;
    const std::string beyond = hex_text(beyond_flash);
    // The record's own checksum is right, so the address is what makes the reader refuse it.
    const std::string bad_hex = dir.put("bad.hex", hex_record(0, beyond_flash, {1}) + kEnd);
    const std::string big_hex = put_oversized(dir, "big.hex", kFirmwareHex);
    const std::string out_dir = (dir.path() / "out").string();
    // The directory exists before the cases run, so those that name it do not fail for want of a
    // place to write.
    std::filesystem::create_directory(out_dir);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {{"pack", "--form", "plain", hex, "-o", out_dir}, EX_USAGE, "--versions is required"},
        {{"pack", "--versions", "1011", "--form", "plain", hex, "-o", out_dir},
         EX_USAGE,
         "two versions"},
        {{"pack", "--versions", "1011,1G12", "--form", "plain", hex, "-o", out_dir},
         EX_USAGE,
         "two versions"},
        {{"pack", "--versions", "1011,10123", "--form", "plain", hex, "-o", out_dir},
         EX_USAGE,
         "two versions"},
        {{"pack", "--versions", "1011,2012", "--form", "plain", hex, "-o", out_dir},
         EX_USAGE,
         "version 2012 fits no controller"},
        {{"pack", "--versions", "1011,1012", "--form", "text", hex, "-o", out_dir},
         EX_USAGE,
         "--form is plain or scrambled"},
        {{"pack", "--versions", "1011,1012", "--form", "plain", hex},
         EX_USAGE,
         "--output is required"},
        {{"pack", "--versions", "1011,1012", "--form", "plain", hex, hex, "-o", out_dir},
         EX_USAGE,
         "The following argument was not expected: " + hex},
        {{"pack", "--versions", "1011,1012", "--form", "plain", hex, "-x", "-o", out_dir},
         EX_USAGE,
         "The following argument was not expected: -x"},
        {{"pack", "--versions", "1011,1012", "--form"}, EX_USAGE, "--form: 1 required"},
        {{"pack", "--versions", "1011,1012", "--form", "plain", bad_hex, "-o", out_dir},
         EX_DATAERR,
         "bad.hex: line 1: address " + beyond + " is outside program memory"},
        {{"pack", "--versions", "1011,1012", "--form", "plain", out_dir + "/none.hex", "-o",
          out_dir},
         EX_NOINPUT,
         "cannot read"},
        {{"pack", "--versions", "1011,1012", "--form", "plain", hex, "-o", hex},
         EX_CANTCREAT,
         "is not a directory"},
        {{"pack", "--versions", "1011,1012", "--form", "plain", big_hex, "-o", out_dir},
         EX_DATAERR,
         "big.hex is too large for a HEX file of the controller's firmware"},
        {{"unpack"}, EX_USAGE, "vlupd: unknown command 'unpack'\n"},
        {{}, EX_USAGE, "vlupd: A subcommand is required\n"},
    };
    for (const Case& c : cases) {
        const VlupdRun run = vlupd(c.args);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args);
        EXPECT_THAT(run.err, HasSubstr(c.error)) << testing::PrintToString(c.args);
        // Every wrong command line says where to read more, as vlsetup-cli does.
        EXPECT_EQ(run.err.ends_with("\nRun with --help for more information.\n"),
                  c.status == EX_USAGE)
            << run.err;
        // Errors belong to the error stream; a script that reads standard output must not find
        // part of a report there.
        EXPECT_EQ(run.out, "");
    }
    // Looked at once, after all cases: nothing clears the directory between them, so a file left
    // by any case would still be there.
    EXPECT_TRUE(std::filesystem::is_empty(out_dir));
}

// Help and version requests succeed even though the options and files that the commands otherwise
// require are absent, and help leaves the error stream empty.
TEST(Vlupd, HelpForEachCommandAndTheVersion) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"pack", "--help"}, {"pack", "-h"}, {"check", "--help"}}) {
        const VlupdRun run = vlupd(args);
        EXPECT_EQ(run.status, EX_OK);
        // A single argument is the help of the tool as a whole, which lists the commands; with two
        // arguments it is the help of one command, which lists its options.
        EXPECT_THAT(run.out, HasSubstr(args.size() == 1 ? "Subcommands:" : "Options:"));
        EXPECT_THAT(run.out, HasSubstr("\nExit codes:\n   0  "));
        EXPECT_EQ(run.err, "");
    }
    EXPECT_THAT(vlupd({"check", "--help"}).out, HasSubstr("Usage: vlupd check [OPTIONS] FILE.upd"));
    EXPECT_THAT(vlupd({"pack", "--help"}).out, HasSubstr("--versions V1,V2 REQUIRED"));
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--version"}, {"check", "--version"}}) {
        const VlupdRun run = vlupd(args);
        EXPECT_EQ(run.status, EX_OK);
        // The version line is the same with and without a command in front, and is compared whole.
        EXPECT_EQ(run.out, "vlupd (Varlo-Tork4 Setup) " + std::string(kProgramVersion) + "\n");
    }
}

}  // namespace
}  // namespace vl::pack
