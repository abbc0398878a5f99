#pragma once
// What write --dry-run shows: each value of the set that differs from the controller's, as
// "field: old → new", and under them each cell whose byte would change, "cell 14: 19 → 21".
// The cells that Write would store with the byte they already hold are left out; when nothing
// would change it says so.

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_output.h"
#include "core/command_outcome.h"
#include "params/param_set.h"
#include "params/write_parameters.h"
#include "resources/texts.h"

namespace vl::cli {

struct CellChange {
    uint8_t address = 0;
    std::optional<uint8_t> held;  // as the Read found it; nothing when the Read did not read it
    uint8_t written = 0;
};

struct DryRunReport {
    std::vector<SetDifference> fields;  // expected: the controller's value, actual: the set's
    std::vector<CellChange> cells;
    std::vector<CellWrite> stored;  // every cell Write would store, in its order
};

// held: the controller's values as the Read showed them; wanted: the form's values once the set
// is shown; cells_read: the Read's cells; stored: Write's plan for the form.
[[nodiscard]] DryRunReport dry_run_report(const ParamSet& held, const ParamSet& wanted,
                                          const std::vector<CellRead>& cells_read,
                                          const std::vector<CellWrite>& stored);

inline constexpr Text kNothingWouldChange{TextId::CliNothingWouldChange};

[[nodiscard]] std::string dry_run_text(const DryRunReport& report);
// {"dry_run": true, "changes": [{"field", "controller", "set"}], "changed_cells": [{"address",
// "controller", "byte"}], "cells": [{"address", "byte"}, ...every cell stored]}
[[nodiscard]] Json dry_run_json(const DryRunReport& report);

}  // namespace vl::cli
