/*
 * Carries a simulated controller from one run to the next through a text file. On the way out,
 * save takes a snapshot with kept_state_of, turns it into text and replaces the file. On the way
 * in, load parses the text line by line and puts cells and lock bits into the options; the flash
 * pages stay in loaded_ until restore_flash hands them to the controller made from those options.
 * So load has to come before the controller is made, and restore_flash after.
 */
#include "sim/kept_controller.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/file_system.h"
#include "platform/user_environment.h"

namespace vl::sim {
namespace {

// Written by format_kept_controller and demanded by parse_kept_controller. Changing this text
// makes load report files from earlier runs as Damaged.
constexpr std::string_view kHeader =
    "# the simulated Varlo-Tork4 controller, as the last run left it";
constexpr std::string_view kUnderState = "/vlsetup/simulator";
constexpr std::string_view kFileName = "/controller.txt";
// Shared by writer and parser: a file written with another line length is refused by take_line.
constexpr std::size_t kCellsPerLine = 16;
// Far more than the text of 256 cells and 256 full pages.
constexpr std::size_t kLargestFile = 64 * 1024;

std::string hex_byte(unsigned value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

std::optional<uint8_t> parse_hex_byte(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The length check refuses "5" and also "100", which would otherwise be cut from 256 to 0. The
    // end check refuses "1G", where from_chars reads 1 and stops at the G.
    if (text.size() != 2 || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

// The words are views into line, so they are valid only as long as the text behind it. Repeated
// blanks yield no empty words.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            break;
        }
        line.remove_prefix(start);
        // The last word has no blank after it: find gives npos, and min turns that into the rest
        // of the line.
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

// The bytes of words[first..], each two hex digits; nothing when one is not.
std::optional<std::vector<uint8_t>> bytes_of(const std::vector<std::string_view>& words,
                                             std::size_t first) {
    std::vector<uint8_t> bytes;
    for (std::size_t at = first; at < words.size(); ++at) {
        const std::optional<uint8_t> byte = parse_hex_byte(words[at]);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

// Takes one line into kept; false when it is not a line of the file.
bool take_line(const std::vector<std::string_view>& words, KeptController& kept,
               std::vector<bool>& cells_seen) {
    // Every line has one keyword followed by hex bytes, so all of them are converted before the
    // keyword is looked at. The caller passes at least one word; a keyword alone gives no bytes
    // and is refused.
    const std::optional<std::vector<uint8_t>> bytes = bytes_of(words, 1);
    if (!bytes || bytes->empty()) {
        return false;
    }
    if (words[0] == "lock_bits" && bytes->size() == 1) {
        kept.lock_bits = bytes->front();
        return true;
    }
    const std::size_t first = bytes->front();
    // The first byte is the address of the line's first cell and must be a multiple of 16. The
    // highest one is 0xF0, so the line ends at cell 255 and stays within the 256 cells.
    if (words[0] == "cells" && bytes->size() == kCellsPerLine + 1 && first % kCellsPerLine == 0) {
        for (std::size_t at = 0; at < kCellsPerLine; ++at) {
            kept.cells[first + at] = (*bytes)[at + 1];
            cells_seen[first + at] = true;
        }
        return true;
    }
    if (words[0] == "page" && bytes->size() == kFlashPageSize + 1) {
        // A second line for the same page replaces the first.
        FlashPage& page = kept.flash[static_cast<uint8_t>(first)];
        std::copy(bytes->begin() + 1, bytes->end(), page.begin());
        return true;
    }
    return false;
}

}  // namespace

// Only these three parts outlive a run. A further one has to be added here, in
// format_kept_controller, in take_line and in load or restore_flash.
KeptController kept_state_of(const SimController& controller) {
    KeptController kept;
    kept.cells = controller.cells();
    kept.flash = controller.flash_pages();
    kept.lock_bits = controller.programming_chip().lock_bits;
    return kept;
}

std::string format_kept_controller(const KeptController& kept) {
    std::string text = std::string(kHeader) + "\n";
    text += "lock_bits " + hex_byte(kept.lock_bits) + "\n";
    for (std::size_t first = 0; first < kEepromSize; first += kCellsPerLine) {
        text += "cells " + hex_byte(static_cast<unsigned>(first));
        for (std::size_t at = first; at < first + kCellsPerLine; ++at) {
            text += ' ';  // appended apart: GCC 12 at -O3 warns wrongly of " " + string
            text += hex_byte(kept.cells[at]);
        }
        text += "\n";
    }
    // The map gives the pages in rising order, so equal states give equal text. A page line takes
    // 7 + 64 * 3 + 1 = 200 characters; 256 of them make 51200, which leaves room for the other
    // lines below kLargestFile (65536).
    for (const auto& [number, page] : kept.flash) {
        text += "page " + hex_byte(number);
        for (const uint8_t byte : page) {
            text += ' ';
            text += hex_byte(byte);
        }
        text += "\n";
    }
    return text;
}

std::optional<KeptController> parse_kept_controller(std::string_view text) {
    if (!text.starts_with(kHeader)) {
        return std::nullopt;
    }
    KeptController kept;
    std::vector<bool> cells_seen(kEepromSize, false);
    // What is left begins with the header's line end, so the first turn of the loop sees an empty
    // line, which is skipped like any other.
    text.remove_prefix(kHeader.size());
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::vector<std::string_view> words = words_of(text.substr(0, end));
        // Steps over the line end too. A last line without one would make end + 1 pass the end of
        // the text, so the step is limited to its size.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!words.empty() && !take_line(words, kept, cells_seen)) {
            return std::nullopt;
        }
    }
    // All cells must have appeared. A missing lock_bits line is accepted and leaves 0xFF, and
    // missing pages are simply not in the map.
    if (std::find(cells_seen.begin(), cells_seen.end(), false) != cells_seen.end()) {
        return std::nullopt;
    }
    return kept;
}

std::string default_kept_controller_path() {
    const std::string state = user_state_directory();
    return state.empty() ? std::string()
                         : state + std::string(kUnderState) + std::string(kFileName);
}

KeptStart KeptControllerFile::load(SimOptions& options, bool fresh) {
    // Forgets an earlier load, so that restore_flash does nothing after a fresh or damaged start.
    // The options are changed only once the whole file has been parsed.
    loaded_.reset();
    if (fresh || path_.empty()) {
        return KeptStart::Fresh;
    }
    std::string text;
    const FileError read = read_regular_file(path_, Links::Refuse, kLargestFile, text);
    // Only a file that does not exist counts as a fresh start; any other read error is reported as
    // Damaged.
    if (read.kind == FileErrorKind::NotFound) {
        return KeptStart::Fresh;
    }
    loaded_ = read.ok() ? parse_kept_controller(text) : std::nullopt;
    if (!loaded_) {
        return KeptStart::Damaged;
    }
    options.controller.eeprom = loaded_->cells;
    options.controller.chip.lock_bits = loaded_->lock_bits;
    return KeptStart::Kept;
}

void KeptControllerFile::restore_flash(SimController& controller) const {
    if (!loaded_) {
        return;
    }
    for (const auto& [number, page] : loaded_->flash) {
        controller.set_flash_page(number, page);
    }
}

std::string KeptControllerFile::save(const SimController& controller) const {
    if (path_.empty()) {
        return "";
    }
    // The directories on the way, each for this user only, as the kept sets' are.
    std::size_t at = 1;
    const std::string directory = path_.substr(0, path_.rfind('/'));
    // For "/a/bc/controller.txt" the turns make "/a" and then "/a/bc". In the last turn at is
    // npos, so substr gives the whole directory and the loop ends. NameTaken is no failure here,
    // since directories from earlier runs are met again.
    while (at != std::string::npos) {
        at = directory.find('/', at + 1);
        const FileError made = make_private_directory(directory.substr(0, at));
        if (!made.ok() && made.kind != FileErrorKind::NameTaken) {
            return directory.substr(0, at) + ": " + made.message;
        }
    }
    const FileError written =
        replace_file(path_, format_kept_controller(kept_state_of(controller)));
    return written.ok() ? "" : path_ + ": " + written.message;
}

}  // namespace vl::sim
