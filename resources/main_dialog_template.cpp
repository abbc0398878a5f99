// Dialog 1227, the main window: every controller parameter as a control, the Read and Write
// buttons, the StatusField and "Ende". Three columns of group boxes, the status line at the bottom.

#include <array>

#include "resources/ids.h"
#include "resources/template_tables.h"

namespace vl::tables {
namespace {

using K = ControlKind;

// Group boxes and labels carry no resource number of their own.
enum : int {
    // Negative numbers keep these helper ids apart from the positive ones in ids.h, since both
    // kinds go into the same id member of a ControlTemplate. Groups count down from -1 and labels
    // from -101, which leaves room for more groups. Each value must stay unique within this table,
    // because entries point at their group box and their label by id alone. Other dialogs can use
    // the same numbers again, as each table has its enum in its own unnamed namespace.
    kSoftwareGroup = -1,
    // This box holds two sets of radio buttons side by side: the reaction as three K::Radio
    // entries at x 12 and the threshold as three K::AutoRadio entries at x 66. kStartsGroup on
    // kCells08V marks where the second set begins, so the order of the six entries matters.
    kUndervoltageGroup = -2,
    kToleranceGroup = -3,
    kFeaturesGroup = -4,
    kPulseGroup = -5,
    kMotorGroup = -6,
    kRpmGroup = -7,
    kLogGroup = -8,
    kFrequencyGroup = -9,
    // Membership goes by this id and not by place: kStatusField names this group although it lies
    // at y 236, below the box, which ends at 156 + 74 = 230.
    kMemoryGroup = -10,
    // field() stores this id as the buddy of kVersionField. Edits and lists get empty texts, so
    // the buddy label is what names them; a new field needs its own label id here, or kNoBuddy as
    // for the status line.
    kVersionLabel = -101,
    kFullSpeedLabel = -102,
    // A unit label is no field's buddy. It only stands to the right of the edit, at x 246 where
    // the edit ends at 198 + 44 = 242.
    kFullSpeedUnit = -103,
    kNeutralLabel = -104,
    kNeutralUnit = -105,
    // The German text breaks into two lines, so this label is 17 high instead of the usual 10 and
    // begins at y 44, two above its edit. kBrakeLabel shows the one-line form, kTimingLabel again
    // the two-line one.
    kStopLabel = -106,
    kStopUnit = -107,
    // The range 1 - 50 is caption text only, here and in kStartupPowerLabel. The table entries of
    // the two edits hold no limits, so changing the captions changes what the user reads and not
    // what a field accepts.
    kControlSpeedLabel = -108,
    kStartupPowerLabel = -109,
    kBrakeLabel = -110,
    kTimingLabel = -111,
    // Names kMaxFrequencyField, the one labelled edit of this table that starts disabled. Its
    // number 1212 is also used in the speed dialog, there for a read-only edit, so the number
    // identifies the field only together with its window.
    kMaxFrequencyLabel = -112,
    kMaxFrequencyUnit = -113,
    kLogTransmitterLabel = -114,
    kLogOvertempLabel = -115,
    kLogUndervoltageLabel = -116,
    kLogBlockedMotorLabel = -117,
};

// Places are left, top, width, height. The columns lie 6 apart: 6 + 122 = 128, then 134 + 140 =
// 274, then 280 + 110 = 390. The lowest box of each column ends at 230, which keeps the strip
// below free for the status line and Ende, so a box that grows must push down or shrink its
// neighbours. Where an entry carries kStartsGroup it is the first of its set; anything inserted
// before it joins the preceding set unless the flag moves too.
constexpr auto kControls = std::to_array<ControlTemplate>({
    // Left column.
    group_box(kSoftwareGroup, "Aktuelle Software", "Actual Software", {6, 4, 122, 32}),
    label(kVersionLabel, "Version/Typ", "Version/Typ", kSoftwareGroup, {12, 17, 44, 10}),
    field(ids::kVersionField, K::ReadOnlyEdit, kSoftwareGroup, {58, 16, 64, 12}, kVersionLabel),

    group_box(kUndervoltageGroup, "Unterspannung / Schwelle", "Low Voltage Protection",
              {6, 40, 122, 56}),
    control(ids::kUndervoltageIgnore, K::Radio, "ignorieren", "ignore", kUndervoltageGroup,
            {12, 52, 52, 10}),
    control(ids::kUndervoltageReduce, K::Radio, "abregeln", "reduce power", kUndervoltageGroup,
            {12, 64, 52, 10}),
    control(ids::kUndervoltageSwitchOff, K::Radio, "abschalten", "switch off", kUndervoltageGroup,
            {12, 76, 52, 10}),
    control(ids::kCells08V, K::AutoRadio, "0,8V/Zelle", "0,8V/cell", kUndervoltageGroup,
            {66, 52, 56, 10}, kStartsGroup),
    control(ids::kCells2Lipo, K::AutoRadio, "2 Lipos", "2 Lipos", kUndervoltageGroup,
            {66, 64, 56, 10}),
    control(ids::kCells3Lipo, K::AutoRadio, "3 Lipos", "3 Lipos", kUndervoltageGroup,
            {66, 76, 56, 10}),

    group_box(kToleranceGroup, "Signal-Toleranz", "Signal Tolerance (rx)", {6, 100, 122, 50}),
    control(ids::kToleranceSmall, K::AutoRadio, "klein (hohe Sich.)", "small (high security)",
            kToleranceGroup, {12, 112, 110, 10}, kStartsGroup),
    control(ids::kToleranceMedium, K::AutoRadio, "mittel", "medium", kToleranceGroup,
            {12, 124, 110, 10}),
    control(ids::kToleranceHigh, K::AutoRadio, "hoch (für Helis)", "high (for helicopters)",
            kToleranceGroup, {12, 136, 110, 10}),

    group_box(kFeaturesGroup, "Diverse Features", "Other Features", {6, 154, 122, 76}),
    control(ids::kOvertempCheck, K::Check, "Übertemp-Sch.", "overtemp. protection", kFeaturesGroup,
            {12, 166, 110, 10}, kStartsGroup),
    control(ids::kBlockedMotorCheck, K::Check, "Blockierschutz", "blocked motor protect.",
            kFeaturesGroup, {12, 178, 110, 10}),
    control(ids::kRpmLimitCheck, K::Check, "Drehzahlbeg.", "RPM-limit", kFeaturesGroup,
            {12, 190, 110, 10}),
    control(ids::kFreewheelCheck, K::Check, "Aktiver Freilauf", "active free wheeling",
            kFeaturesGroup, {12, 202, 110, 10}),
    control(ids::kForwardReverseCheck, K::Check, "Vor/Rueckw.", "forward / reverse", kFeaturesGroup,
            {12, 214, 110, 10}),

    // Middle column.
    group_box(kPulseGroup, "Empfangs-Impuls", "RC Signal", {134, 4, 140, 62}),
    label(kFullSpeedLabel, "Vollg.", "full speed", kPulseGroup, {140, 17, 54, 10}),
    field(ids::kFullSpeedField, K::Edit, kPulseGroup, {198, 16, 44, 12}, kFullSpeedLabel,
          kStartsGroup),
    label(kFullSpeedUnit, "ms", "ms", kPulseGroup, {246, 17, 20, 10}),
    label(kNeutralLabel, "Neut.", "neutral", kPulseGroup, {140, 31, 54, 10}),
    field(ids::kNeutralField, K::Edit, kPulseGroup, {198, 30, 44, 12}, kNeutralLabel),
    label(kNeutralUnit, "ms", "ms", kPulseGroup, {246, 31, 20, 10}),
    label(kStopLabel, "Stopp\nretour", "stop/ret.", kPulseGroup, {140, 44, 54, 17}),
    field(ids::kStopField, K::Edit, kPulseGroup, {198, 46, 44, 12}, kStopLabel),
    label(kStopUnit, "ms", "ms", kPulseGroup, {246, 47, 20, 10}),

    group_box(kMotorGroup, "Motor-Steuerung", "Motor Control", {134, 70, 140, 84}),
    label(kControlSpeedLabel, "Regel-Tempo (1 - 50)", "control speed (1 - 50)", kMotorGroup,
          {140, 83, 96, 10}),
    field(ids::kControlSpeedField, K::NumberEdit, kMotorGroup, {238, 82, 30, 12},
          kControlSpeedLabel),
    label(kStartupPowerLabel, "Anlauf-Leistung (1 - 50)", "startup-power (1 - 50)", kMotorGroup,
          {140, 99, 96, 10}),
    field(ids::kStartupPowerField, K::NumberEdit, kMotorGroup, {238, 98, 30, 12},
          kStartupPowerLabel),
    label(kBrakeLabel, "EMK-Bremse", "EMF brake", kMotorGroup, {140, 117, 58, 10}),
    field(ids::kBrakeList, K::List, kMotorGroup, {200, 116, 68, 13}, kBrakeLabel),
    label(kTimingLabel, "Kommutierungs-\nTiming", "commutation\ntiming", kMotorGroup,
          {140, 132, 58, 17}),
    field(ids::kTimingList, K::List, kMotorGroup, {200, 134, 68, 13}, kTimingLabel),

    group_box(kRpmGroup, "Drehzahlregelung", "RPM Control", {134, 158, 140, 72}),
    control(ids::kRpmControlCheck, K::Check, "Regelung aktiv", "active RPM control", kRpmGroup,
            {140, 170, 110, 10}),
    label(kMaxFrequencyLabel, "max. Freq.", "max. frequency", kRpmGroup, {140, 185, 48, 10}),
    field(ids::kMaxFrequencyField, K::Edit, kRpmGroup, {190, 184, 52, 12}, kMaxFrequencyLabel,
          kDisabled),
    label(kMaxFrequencyUnit, "Hz", "Hz", kRpmGroup, {246, 185, 20, 10}),
    control(ids::kGovernorSettingsButton, K::Button, "Einstellungen", "Setting Up", kRpmGroup,
            {140, 204, 80, 16}),

    // Right column.
    group_box(kLogGroup, "Log-Datei", "Log File", {280, 4, 110, 100}),
    label(kLogTransmitterLabel, "Senderausf.", "transmitter failure", kLogGroup, {286, 17, 58, 10}),
    field(ids::kLogTransmitterField, K::Edit, kLogGroup, {346, 16, 38, 12}, kLogTransmitterLabel),
    label(kLogOvertempLabel, "Übertemp.", "overtemperature", kLogGroup, {286, 33, 58, 10}),
    field(ids::kLogOvertempField, K::Edit, kLogGroup, {346, 32, 38, 12}, kLogOvertempLabel),
    label(kLogUndervoltageLabel, "Unterspg.", "undervoltage", kLogGroup, {286, 49, 58, 10}),
    field(ids::kLogUndervoltageField, K::Edit, kLogGroup, {346, 48, 38, 12}, kLogUndervoltageLabel),
    label(kLogBlockedMotorLabel, "Blockiersch.", "blocked motor", kLogGroup, {286, 65, 58, 10}),
    field(ids::kLogBlockedMotorField, K::Edit, kLogGroup, {346, 64, 38, 12}, kLogBlockedMotorLabel),
    control(ids::kLogResetButton, K::Button, "Reset", "Reset", kLogGroup, {334, 82, 50, 16}),

    group_box(kFrequencyGroup, "Schaltfrequenz", "Controller Frequency", {280, 108, 110, 44}),
    control(ids::kSwitching78Radio, K::Radio, "7,8 kHz", "7,8 kHz", kFrequencyGroup,
            {286, 120, 80, 10}, kStartsGroup),
    control(ids::kSwitching156Radio, K::Radio, "15,6 kHz", "15,6 kHz", kFrequencyGroup,
            {286, 134, 80, 10}),

    group_box(kMemoryGroup, "Aktueller Speicher", "Memory", {280, 156, 110, 74}),
    control(ids::kReadButton, K::Button, "Lesen", "Read", kMemoryGroup, {292, 172, 86, 18},
            kStartsGroup),
    control(ids::kWriteButton, K::Button, "Schreiben", "Write", kMemoryGroup, {292, 198, 86, 18},
            kDisabled),
    // The status line runs along the bottom of the window.
    field(ids::kStatusField, K::ReadOnlyEdit, kMemoryGroup, {6, 236, 318, 13}, kNoBuddy, kDisabled),

    control(ids::kCancel, K::DefaultButton, "Ende", "End", kNoGroup, {330, 234, 60, 17}),
});

// The size follows from the table: Ende reaches x 330 + 60 = 390 and y 234 + 17 = 251, so 396 by
// 256 leaves a small margin. Both captions are equal down to the double blank and the one at the
// end, and code that looks for the window by its title has to match them exactly.
constexpr DialogTemplate kDialog{
    .id = ids::kMainDialog,
    .caption = "Varlo - Tork4  Setup ",
    .english_caption = "Varlo - Tork4  Setup ",
    .menu_id = ids::kMainMenu,
    .width = 396,
    .height = 256,
    .controls = kControls,
};

}  // namespace

// Returns a reference to a compile-time constant with static lifetime, so callers may keep it and
// may call this even during static initialization.
const DialogTemplate& main_dialog() {
    return kDialog;
}

}  // namespace vl::tables
