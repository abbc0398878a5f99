#pragma once
// The simulated controller kept between runs, so that the jobs of several runs can be tried
// without hardware: lock the test program in one run and measure in the next, write a set and
// compare it afterwards. What a run of `vlsetup --simulate` or `vlsetup-cli --simulate` leaves
// in the controller (its EEPROM cells with the parameters and the lock byte, the loader's flash
// pages, the chip's lock bits) is written to one text file in the program's state directory,
// and the next run's controller starts from it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sim/controller_config.h"
#include "sim/sim_controller.h"
#include "sim/sim_options.h"

namespace vl::sim {

struct KeptController {
    EepromCells cells{};
    std::map<uint8_t, FlashPage> flash;
    uint8_t lock_bits = 0xFF;

    bool operator==(const KeptController&) const = default;
};

// What the controller holds now.
[[nodiscard]] KeptController kept_state_of(const SimController& controller);

// The file's text: a comment line, "lock_bits XX", sixteen lines "cells AA XX XX ..." of sixteen
// cells each, and one line "page NN XX..." for every programmed flash page.
[[nodiscard]] std::string format_kept_controller(const KeptController& kept);
// Nothing when the text is not such a file, or lacks a cell.
[[nodiscard]] std::optional<KeptController> parse_kept_controller(std::string_view text);

// The kept controller's file: <state directory>/vlsetup/simulator/controller.txt, "" when the
// system names no state directory (then nothing is kept).
[[nodiscard]] std::string default_kept_controller_path();

enum class KeptStart {
    Fresh,    // nothing kept (or a reset asked for): the controller of the options
    Kept,     // the controller as the last run left it
    Damaged,  // the file is there but cannot be read as a kept controller: a fresh one
};

// The kept controller of one run: loads it into the options before the simulator is made, and
// saves the controller as the run leaves it.
class KeptControllerFile {
  public:
    explicit KeptControllerFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The cells and lock bits of the kept controller go into options; the flash pages wait for
    // restore_flash. With fresh true (a reset) the file is not read.
    KeptStart load(SimOptions& options, bool fresh);
    // The kept flash pages into the controller made from the options.
    void restore_flash(SimController& controller) const;
    // Writes what the controller holds now; the reason when it cannot, else "".
    [[nodiscard]] std::string save(const SimController& controller) const;

  private:
    std::string path_;
    std::optional<KeptController> loaded_;
};

}  // namespace vl::sim
