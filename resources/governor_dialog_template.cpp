// Dialog 1231, the RPM governor: maximum frequency and the speeds it means, the motor values,
// Read and Write, the P and I values. Three hidden fields stand in the template unused.

#include <array>

#include "resources/ids.h"
#include "resources/template_tables.h"

namespace vl::tables {
namespace {

using K = ControlKind;

// Ids for the group boxes and labels, local to this table: boxes count down from -1, labels from
// -101. The rows below use them as links, a box id to place a control in its group and a label id
// to tie a field to its caption, so each value has to stay distinct. The underlying type is int,
// and the enum is unscoped, so they can stand beside the ids:: constants without a cast.
enum : int {
    kMaximumGroup = -1,
    kMotorGroup = -2,
    kProcessorGroup = -3,
    kControlGroup = -4,
    kFrequencyLabel = -101,
    kElectricalLabel = -102,
    kMotorSpeedLabel = -103,
    kRotorSpeedLabel = -104,
    kPoleCountLabel = -105,
    kGearRatioLabel = -106,
    kPLabel = -107,
    kILabel = -108,
    kHardnessLabel = -109,
    kHidden1Label = -110,
    kHidden2Label = -111,
    kHidden3Label = -112,
};

// Texts come in pairs, German then English. Rectangles are x, y, width, height, measured from the
// dialog and not from the group: the motor box starts at y 108 and its first label at 121. In the
// two left boxes labels start at x 12 and fields at 148, ending at 212, inside the box edge at
// 220. A field sits one unit above its 10-high label and is 12 high, which centres the two. The
// rotor speed label is 17 high because its German text has a line break. Moving a box means moving
// its controls too.
constexpr auto kControls = std::to_array<ControlTemplate>({
    group_box(kMaximumGroup, "Maximalwerte", "Max. Values", {6, 4, 214, 100}),
    label(kFrequencyLabel, "el.Freq. Motorphase, Hz", "elec. freq. motorphase, Hz", kMaximumGroup,
          {12, 17, 130, 10}),
    field(ids::kMaxFrequencyField, K::Edit, kMaximumGroup, {148, 16, 64, 12}, kFrequencyLabel,
          kDisabled),
    label(kElectricalLabel, "el. Freq. Motorphase,  U/min ", "elec. freq. motorphase, RPM",
          kMaximumGroup, {12, 33, 130, 10}),
    field(ids::kElectricalSpeedField, K::Edit, kMaximumGroup, {148, 32, 64, 12}, kElectricalLabel,
          kDisabled),
    label(kMotorSpeedLabel, "Motor-Drehzahl,  U/min", "motor-RPM ", kMaximumGroup,
          {12, 49, 130, 10}),
    field(ids::kMotorSpeedField, K::Edit, kMaximumGroup, {148, 48, 64, 12}, kMotorSpeedLabel,
          kDisabled),
    label(kRotorSpeedLabel, "gewünschte\nRotor-Drehzahl,  U/min", "desired rotorspeed, RPM",
          kMaximumGroup, {12, 62, 130, 17}),
    field(ids::kRotorSpeedField, K::Edit, kMaximumGroup, {148, 64, 64, 12}, kRotorSpeedLabel,
          kDisabled),
    control(ids::kCalculateButton, K::Button, "Berechnen", "Calculate", kMaximumGroup,
            {148, 81, 64, 16}, kDisabled),

    group_box(kMotorGroup, "Motor-Getriebeeinheit", "Motor-Gearbox", {6, 108, 214, 50}),
    label(kPoleCountLabel, "Polzahl", "number of poles", kMotorGroup, {12, 121, 130, 10}),
    field(ids::kPoleCountField, K::Edit, kMotorGroup, {148, 120, 64, 12}, kPoleCountLabel,
          kStartsGroup),
    label(kGearRatioLabel, "Getriebe-Untersetzung 1 :", "gearbox ratio 1:", kMotorGroup,
          {12, 137, 130, 10}),
    field(ids::kGearRatioField, K::Edit, kMotorGroup, {148, 136, 64, 12}, kGearRatioLabel),

    group_box(kProcessorGroup, "Prozessor", "Controller", {228, 4, 80, 52}),
    control(ids::kGovernorRead, K::DefaultButton, "Lesen", "Read", kProcessorGroup,
            {236, 16, 64, 16}, kStartsGroup),
    control(ids::kGovernorWrite, K::Button, "Schreiben", "Write", kProcessorGroup,
            {236, 35, 64, 16}, kDisabled),

    group_box(kControlGroup, "P/I - Regler", "P/I - Control", {228, 60, 80, 62}),
    label(kPLabel, "P-Glied", "P-Value", kControlGroup, {236, 73, 34, 10}),
    field(ids::kGovernorPField, K::Edit, kControlGroup, {272, 72, 28, 12}, kPLabel, kDisabled),
    label(kILabel, "I-Glied", "I-Value", kControlGroup, {236, 89, 34, 10}),
    field(ids::kGovernorIField, K::Edit, kControlGroup, {272, 88, 28, 12}, kILabel, kDisabled),
    label(kHardnessLabel, "1: weich / 5: hart", "1: soft / 5: hard", kControlGroup,
          {236, 105, 68, 10}),

    control(ids::kSaveMotorValuesButton, K::Button, "Werte speichern", "Save Input", kNoGroup,
            {228, 124, 80, 16}, kStartsGroup),
    control(ids::kOk, K::Button, "Ende", "Done", kNoGroup, {228, 142, 80, 16}),

    // Never used, never shown.
    label(kHidden1Label, "STATETIME", "STATETIME", kNoGroup, {6, 163, 40, 10}, kHidden),
    field(ids::kGovernorHidden1, K::Edit, kNoGroup, {48, 162, 30, 12}, kHidden1Label, kHidden),
    label(kHidden2Label, "FREQ HZ", "FREQ HZ", kNoGroup, {84, 163, 40, 10}, kHidden),
    field(ids::kGovernorHidden2, K::Edit, kNoGroup, {126, 162, 30, 12}, kHidden2Label, kHidden),
    label(kHidden3Label, "drehzahl", "drehzahl", kNoGroup, {162, 163, 40, 10}, kHidden),
    field(ids::kGovernorHidden3, K::Edit, kNoGroup, {204, 162, 30, 12}, kHidden3Label, kHidden),
});

// The size follows from the table: the right-hand boxes end at 228 + 80 = 308 and the lowest
// visible controls at 142 + 16 = 158, so 314 by 164 leaves the same margin of 6 as on the left.
// The hidden row reaches y 174, beyond the height, and would be cut off if it were shown as it
// stands.
constexpr DialogTemplate kDialog{
    .id = ids::kGovernorDialog,
    .caption = "Drehzahlregelung",
    .english_caption = "RPM-Control",
    .menu_id = 0,
    .width = 314,
    .height = 164,
    .controls = kControls,
};

}  // namespace

// Hands out a reference to a compile-time constant, so it stays valid for the whole run and can be
// used even while other static objects are being initialised.
const DialogTemplate& governor_dialog() {
    return kDialog;
}

}  // namespace vl::tables
