// Dialog 1239, the RPM measurement: the measured speeds, the motor values and "Motor-Freigabe";
// under them the speeds of the run over time, which "Messung speichern..." writes to a file.

#include <array>

#include "resources/ids.h"
#include "resources/template_tables.h"

namespace vl::tables {
namespace {

using K = ControlKind;

enum : int {
    // These numbers count for this table alone: kMotorGroup is -2 here and -6 in the main window's
    // table.
    kRevsGroup = -1,
    kMotorGroup = -2,
    // The label of the rotor speed is not in this list. It has the number 1237 in ids.h, so that
    // handlers can address it, and it still serves as the buddy of its field.
    kFrequencyLabel = -101,
    kElectricalLabel = -102,
    kMotorSpeedLabel = -103,
    kPoleCountLabel = -104,
    kGearRatioLabel = -105,
};

// The four speeds are read-only edits, while pole count and gear ratio can be typed in.
// kSaveSpeedLogButton starts disabled. Ende carries kOk here, not kCancel as in the main window.
// The plot's number 1246 is also that of kMenuAssignPorts in the main menu, so a handler must know
// which window a number came from.
constexpr auto kControls = std::to_array<ControlTemplate>({
    group_box(kRevsGroup, "Revs", "Revs", {6, 4, 206, 72}),
    label(kFrequencyLabel, "el.Freq. Motorphase, Hz", "elec. freq. motorphase, Hz", kRevsGroup,
          {12, 17, 126, 10}),
    field(ids::kMaxFrequencyField, K::ReadOnlyEdit, kRevsGroup, {142, 16, 62, 12}, kFrequencyLabel),
    label(kElectricalLabel, "el. Freq. Motorphase,  U/min ", "elec. freq. motorphase, RPM",
          kRevsGroup, {12, 31, 126, 10}),
    field(ids::kElectricalSpeedField, K::ReadOnlyEdit, kRevsGroup, {142, 30, 62, 12},
          kElectricalLabel),
    label(kMotorSpeedLabel, "Motor-Drehzahl,  U/min", "Motor revs, rpm", kRevsGroup,
          {12, 45, 126, 10}),
    field(ids::kMotorSpeedField, K::ReadOnlyEdit, kRevsGroup, {142, 44, 62, 12}, kMotorSpeedLabel),
    label(ids::kSpeedRotorLabel, "Prop-Drehzahl,  U/min", "Prop revs, rpm", kRevsGroup,
          {12, 59, 126, 10}),
    field(ids::kRotorSpeedField, K::ReadOnlyEdit, kRevsGroup, {142, 58, 62, 12},
          ids::kSpeedRotorLabel),

    group_box(kMotorGroup, "Motor-Getriebeeinheit", "Motor-Gearbox", {6, 80, 206, 50}),
    label(kPoleCountLabel, "Polzahl", "number of poles", kMotorGroup, {12, 93, 126, 10}),
    field(ids::kPoleCountField, K::Edit, kMotorGroup, {142, 92, 62, 12}, kPoleCountLabel,
          kStartsGroup),
    label(kGearRatioLabel, "Getriebe-Untersetzung 1 :", "gearbox ratio 1:", kMotorGroup,
          {12, 109, 126, 10}),
    field(ids::kGearRatioField, K::Edit, kMotorGroup, {142, 108, 62, 12}, kGearRatioLabel),

    control(ids::kReleaseMotorButton, K::Button, "Motor-Freigabe", "Release Motor", kNoGroup,
            {220, 10, 76, 18}, kStartsGroup),
    control(ids::kSaveSpeedLogButton, K::Button, "Messung speichern...", "Save Measurement",
            kNoGroup, {220, 34, 76, 18}, kDisabled),
    control(ids::kSaveMotorValuesButton, K::Button, "Werte übernehmen", "Save Input", kNoGroup,
            {220, 88, 76, 18}),
    control(ids::kOk, K::DefaultButton, "Ende", "Done", kNoGroup, {220, 112, 76, 18}),
    control(ids::kSpeedPlot, K::Plot, "Drehzahlverlauf", "Speed over time", kNoGroup,
            {6, 136, 290, 128}),
});

// The buttons and the plot both end at x 296, and the plot at y 136 + 128 = 264, which leaves a
// margin of 6 on the right and at the bottom. A larger plot needs a larger width or height here.
constexpr DialogTemplate kDialog{
    .id = ids::kSpeedDialog,
    .caption = "Drehzahl-Messung",
    .english_caption = "Number of Revolutions",
    .menu_id = 0,
    .width = 302,
    .height = 270,
    .controls = kControls,
};

}  // namespace

// The reference stays valid for the whole run, as kDialog is a constant at namespace scope.
const DialogTemplate& speed_dialog() {
    return kDialog;
}

}  // namespace vl::tables
