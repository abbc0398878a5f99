/*
 * Sets two comparisons side by side: the fields of two parameter sets, and the planned cell writes
 * against the bytes the Read delivered. dry_run_report gathers both into one struct, and the text
 * and JSON forms are built from that struct alone. A field difference carries the controller's
 * value as expected and the set's as actual, so both forms put expected first.
 */
#include "cli/dry_run_report.h"

#include <map>

#include "core/filled_text.h"

namespace vl::cli {
namespace {

constexpr std::string_view kArrow = " → ";

std::string held_text(const std::optional<uint8_t>& held) {
    return held ? hex_byte(*held) : "??";
}

}  // namespace

DryRunReport dry_run_report(const ParamSet& held, const ParamSet& wanted,
                            const std::vector<CellRead>& cells_read,
                            const std::vector<CellWrite>& stored) {
    DryRunReport report;
    report.fields = compare_param_sets(held, wanted);
    report.stored = stored;
    // Keyed by address: where cells_read names an address twice, the later byte replaces the
    // earlier one.
    std::map<uint8_t, uint8_t> read;
    for (const CellRead& cell : cells_read) {
        read[cell.address] = cell.value;
    }
    for (const CellWrite& cell : stored) {
        const uint8_t written = static_cast<uint8_t>(cell.value & 0xFF);
        const auto found = read.find(cell.address);
        const std::optional<uint8_t> before =
            found == read.end() ? std::nullopt : std::optional<uint8_t>(found->second);
        // An empty optional never equals a byte, so a cell the Read did not deliver is listed too.
        // With 0x19 held, a planned 0x21 adds an entry and a planned 0x19 adds none.
        if (before != written) {
            report.cells.push_back({cell.address, before, written});
        }
    }
    return report;
}

std::string dry_run_text(const DryRunReport& report) {
    // The stored cells are not consulted: a plan that merely rewrites bytes already held counts as
    // no change.
    if (report.fields.empty() && report.cells.empty()) {
        return std::string(kNothingWouldChange) + "\n";
    }
    std::string text;
    for (const SetDifference& field : report.fields) {
        text += field.field + ": " + shown_set_value(field.field, field.expected) +
                std::string(kArrow) + shown_set_value(field.field, field.actual) + "\n";
    }
    for (const CellChange& cell : report.cells) {
        // Qualified with vl:: because the local string text hides the function of that name.
        text += filled_text(vl::text(TextId::CliDryRunCell),
                            {{"address", std::to_string(cell.address)}}) +
                held_text(cell.held) + std::string(kArrow) + hex_byte(cell.written) + "\n";
    }
    return text;
}

Json dry_run_json(const DryRunReport& report) {
    Json changes = Json::array();
    for (const SetDifference& field : report.fields) {
        // Both values are JSON text, parsed again so that they nest as values instead of quoted
        // strings. Text that is not valid JSON would make parse throw.
        changes.push_back({{"field", field.field},
                           {"controller", Json::parse(field.expected)},
                           {"set", Json::parse(field.actual)}});
    }
    Json changed_cells = Json::array();
    for (const CellChange& cell : report.cells) {
        // A cell that was not read gives null. Bytes are numbers here: 25 where the text form
        // shows 19.
        changed_cells.push_back({{"address", cell.address},
                                 {"controller", cell.held ? Json(*cell.held) : Json()},
                                 {"byte", cell.written}});
    }
    Json stored = Json::array();
    for (const CellWrite& cell : report.stored) {
        stored.push_back({{"address", cell.address}, {"byte", cell.value & 0xFF}});
    }
    return Json{{"dry_run", true},
                {"changes", changes},
                {"changed_cells", changed_cells},
                {"cells", stored}};
}

}  // namespace vl::cli
