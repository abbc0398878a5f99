// Dialog 1250, the port assignment: the device behind each of COM1 to COM8, and a detected USB
// adapter to put behind one of them.

#include <array>

#include "resources/ids.h"
#include "resources/template_tables.h"

namespace vl::tables {
namespace {

using K = ControlKind;

enum : int {
    kPortsGroup = -1,
    kAssignGroup = -2,
    kCom1Label = -101,  // COM1 .. COM8 are -101 .. -108
    // Begins at -111 to stay clear of the eight row labels, which run down to -108.
    kAdapterLabel = -111,
    kPortNameLabel = -112,
    kWhereSavedLabel = -113,
};

constexpr int kRowTop = 16;
constexpr int kRowStep = 14;

// Top edge of row n, counted from 1: row 1 gives 16, row 8 gives 16 + 14 * 7 = 114. Its field is
// 12 high and ends at 126, just inside the box that ends at 130.
constexpr int row_y(int n) {
    return kRowTop + kRowStep * (n - 1);
}

// One row of the ports group: the COM name and the device it opens.
constexpr ControlTemplate port_label(int n, std::string_view name) {
    // One name serves both languages. Moved down by 2, the 10 high text ends level with the 12
    // high field beside it.
    return label(kCom1Label - (n - 1), name, name, kPortsGroup, {14, row_y(n) + 2, 26, 10});
}
constexpr ControlTemplate port_device(int n) {
    // n must be 1 to 8. Row 3 gets the id 1251 + 3 - 1 = 1253 and the buddy -101 - 2 = -103, the
    // id port_label gives for the same n. A ninth row would get 1259, which is kAdapterList.
    return field(ids::kPortDeviceCom1 + n - 1, K::ReadOnlyEdit, kPortsGroup,
                 {44, row_y(n), 296, 12}, kCom1Label - (n - 1));
}

// Each port_label needs a port_device with the same n, or the buddy points at a missing label. The
// file name in kWhereSavedLabel is plain text and does not follow a change made elsewhere.
constexpr auto kControls = std::to_array<ControlTemplate>({
    group_box(kPortsGroup, "COM-Ports und ihre Geräte", "COM ports and their devices",
              {6, 4, 342, 126}),
    port_label(1, "COM1"),
    port_device(1),
    port_label(2, "COM2"),
    port_device(2),
    port_label(3, "COM3"),
    port_device(3),
    port_label(4, "COM4"),
    port_device(4),
    port_label(5, "COM5"),
    port_device(5),
    port_label(6, "COM6"),
    port_device(6),
    port_label(7, "COM7"),
    port_device(7),
    port_label(8, "COM8"),
    port_device(8),

    group_box(kAssignGroup, "USB-Adapter zuordnen", "Assign USB adapter", {6, 134, 342, 52}),
    label(kAdapterLabel, "Adapter", "Adapter", kAssignGroup, {14, 150, 34, 10}),
    field(ids::kAdapterList, K::List, kAssignGroup, {52, 148, 288, 13}, kAdapterLabel,
          kStartsGroup),
    label(kPortNameLabel, "an", "to", kAssignGroup, {14, 168, 34, 10}),
    field(ids::kPortNameList, K::List, kAssignGroup, {52, 166, 56, 13}, kPortNameLabel),
    control(ids::kAssignButton, K::Button, "Zuordnen", "Assign", kAssignGroup, {116, 165, 64, 15}),

    label(kWhereSavedLabel, "Gespeichert in vlsetup.ports im Startverzeichnis.",
          "Saved in vlsetup.ports in the start directory.", kNoGroup, {8, 196, 260, 10}),
    control(ids::kCancel, K::DefaultButton, "Schließen", "Close", kNoGroup, {284, 192, 64, 16},
            kStartsGroup),
});

constexpr DialogTemplate kDialog{
    .id = ids::kPortAssignDialog,
    .caption = "Anschlüsse zuordnen",
    .english_caption = "Assign Ports",
    .menu_id = 0,
    .width = 354,
    .height = 214,
    .controls = kControls,
};

}  // namespace

const DialogTemplate& port_assign_dialog() {
    return kDialog;
}

}  // namespace vl::tables
