// The template facts the handlers and both window kinds rely on: every control of the main form
// with its kind, label, group and start state, the small dialogs, menu 156 and the list entries.

#include "resources/templates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/ids.h"

namespace vl {
namespace {

using K = ControlKind;

// One expected row of a dialog. The two label texts are compared with what german_label and
// english_label return for the control, not with its own text fields, so an edit field is listed
// with the label that names it. The row has no column for the checked or the visible state:
// expect_controls wants every listed control unchecked, and tests that care about hidden controls
// look at start.visible themselves.
struct ControlFact {
    int id;
    K kind;
    std::string_view german;
    std::string_view english;
    std::string_view group;  // German title of the group box, empty for none
    bool enabled;
};

// Resolves the group number of a control to the German title of its box. A control outside any
// group gives an empty text. A number that leads to no control, or to one that is not a group box,
// gives the marker "<no group box>", which matches no expected title, so a broken reference fails
// as a readable text mismatch instead of through a null pointer.
std::string_view group_title(const DialogTemplate& dialog, const ControlTemplate& control) {
    if (control.group == kNoGroup) {
        return {};
    }
    const ControlTemplate* group = find_control(dialog, control.group);
    // The whole && expression is the condition of the ?:, so the title is read only after both the
    // null check and the kind check have passed.
    return group != nullptr && group->kind == K::GroupBox ? group->german : "<no group box>";
}

// Compares a dialog with its rows in both directions: each row must find its control, and each
// control with a positive number must have a row. A new numbered control therefore needs a new row
// here as well. The function returns void because the ASSERT macros leave it with a plain return.
// The order of the rows does not matter, since lookup is by number and the final comparison uses
// sets.
void expect_controls(int dialog_id, std::span<const ControlFact> facts) {
    const DialogTemplate* dialog = find_dialog_template(dialog_id);
    ASSERT_NE(dialog, nullptr);
    std::set<int> listed;
    for (const ControlFact& fact : facts) {
        // All dialogs share the checks below, so a failure would otherwise point to the same
        // source line without saying which dialog and which row it came from.
        SCOPED_TRACE("dialog " + std::to_string(dialog_id) + " control " + std::to_string(fact.id));
        listed.insert(fact.id);
        const ControlTemplate* control = find_control(*dialog, fact.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, fact.kind);
        EXPECT_EQ(german_label(*dialog, *control), fact.german);
        EXPECT_EQ(english_label(*dialog, *control), fact.english);
        EXPECT_EQ(group_title(*dialog, *control), fact.group);
        EXPECT_EQ(control->start.enabled, fact.enabled);
        // No row can ask for a control that starts checked; such a control would need a new column
        // in ControlFact.
        EXPECT_FALSE(control->start.checked);
    }
    // No numbered control beyond the listed ones, and numbers are unique.
    std::multiset<int> numbered;
    // Controls with a number of zero or below are left out here. Group boxes and free labels are
    // among them, and their texts are compared in GroupTitlesAndFreeLabelsCarryTheirEnglishLabels.
    for (const ControlTemplate& control : dialog->controls) {
        if (control.id > 0) {
            numbered.insert(control.id);
        }
    }
    // Folding the numbers into a set compares only which numbers occur. If 1135 stood twice in the
    // template and once in the rows, both sets would still be equal.
    EXPECT_EQ(std::set<int>(numbered.begin(), numbered.end()), listed);
    // The multiset keeps repeats, so in the same example its size exceeds that of the listed set
    // by one and the duplicate is reported here.
    EXPECT_EQ(numbered.size(), listed.size());
}

TEST(Templates, MainFormHasEveryControlWithKindLabelGroupAndStartState) {
    // Radio and AutoRadio are different kinds and must not be swapped in a row. The fields that
    // start disabled are 1212, 1150 and 1044. Line breaks inside a label, as in the one for 1134,
    // belong to the compared text.
    const ControlFact facts[] = {
        {1145, K::ReadOnlyEdit, "Version/Typ", "Version/Typ", "Aktuelle Software", true},
        {1168, K::Radio, "ignorieren", "ignore", "Unterspannung / Schwelle", true},
        {1171, K::Radio, "abregeln", "reduce power", "Unterspannung / Schwelle", true},
        {1170, K::Radio, "abschalten", "switch off", "Unterspannung / Schwelle", true},
        {1243, K::AutoRadio, "0,8V/Zelle", "0,8V/cell", "Unterspannung / Schwelle", true},
        {1244, K::AutoRadio, "2 Lipos", "2 Lipos", "Unterspannung / Schwelle", true},
        {1245, K::AutoRadio, "3 Lipos", "3 Lipos", "Unterspannung / Schwelle", true},
        {1180, K::AutoRadio, "klein (hohe Sich.)", "small (high security)", "Signal-Toleranz",
         true},
        {1181, K::AutoRadio, "mittel", "medium", "Signal-Toleranz", true},
        {1182, K::AutoRadio, "hoch (für Helis)", "high (for helicopters)", "Signal-Toleranz", true},
        {1191, K::Check, "Übertemp-Sch.", "overtemp. protection", "Diverse Features", true},
        {1190, K::Check, "Blockierschutz", "blocked motor protect.", "Diverse Features", true},
        {1188, K::Check, "Drehzahlbeg.", "RPM-limit", "Diverse Features", true},
        {1137, K::Check, "Aktiver Freilauf", "active free wheeling", "Diverse Features", true},
        {1169, K::Check, "Vor/Rueckw.", "forward / reverse", "Diverse Features", true},
        {1135, K::Edit, "Vollg.", "full speed", "Empfangs-Impuls", true},
        {1166, K::Edit, "Neut.", "neutral", "Empfangs-Impuls", true},
        {1134, K::Edit, "Stopp\nretour", "stop/ret.", "Empfangs-Impuls", true},
        {1142, K::NumberEdit, "Regel-Tempo (1 - 50)", "control speed (1 - 50)", "Motor-Steuerung",
         true},
        {1164, K::NumberEdit, "Anlauf-Leistung (1 - 50)", "startup-power (1 - 50)",
         "Motor-Steuerung", true},
        {1146, K::List, "EMK-Bremse", "EMF brake", "Motor-Steuerung", true},
        {1140, K::List, "Kommutierungs-\nTiming", "commutation\ntiming", "Motor-Steuerung", true},
        {1175, K::Check, "Regelung aktiv", "active RPM control", "Drehzahlregelung", true},
        {1212, K::Edit, "max. Freq.", "max. frequency", "Drehzahlregelung", false},
        {1210, K::Button, "Einstellungen", "Setting Up", "Drehzahlregelung", true},
        {1177, K::Edit, "Senderausf.", "transmitter failure", "Log-Datei", true},
        {1178, K::Edit, "Übertemp.", "overtemperature", "Log-Datei", true},
        {1179, K::Edit, "Unterspg.", "undervoltage", "Log-Datei", true},
        {1192, K::Edit, "Blockiersch.", "blocked motor", "Log-Datei", true},
        {1183, K::Button, "Reset", "Reset", "Log-Datei", true},
        {1138, K::Radio, "7,8 kHz", "7,8 kHz", "Schaltfrequenz", true},
        {1139, K::Radio, "15,6 kHz", "15,6 kHz", "Schaltfrequenz", true},
        {1149, K::Button, "Lesen", "Read", "Aktueller Speicher", true},
        {1150, K::Button, "Schreiben", "Write", "Aktueller Speicher", false},
        {1044, K::ReadOnlyEdit, "", "", "Aktueller Speicher", false},
        {2, K::DefaultButton, "Ende", "End", "", true},
    };
    expect_controls(ids::kMainDialog, facts);
}

TEST(Templates, MainFormUnitLabelsAndGroupTitles) {
    const DialogTemplate* dialog = find_dialog_template(ids::kMainDialog);
    ASSERT_NE(dialog, nullptr);
    // Multisets, because the same text may stand on several labels: a plain set would fold the
    // three "ms" labels into one and the count below could never reach 3.
    std::multiset<std::string_view> labels;
    std::multiset<std::string_view> groups;
    for (const ControlTemplate& control : dialog->controls) {
        if (control.kind == K::Label) {
            labels.insert(control.german);
        } else if (control.kind == K::GroupBox) {
            groups.insert(control.german);
            // The German title is added to the message because the English one is empty just when
            // this fails.
            EXPECT_FALSE(control.english.empty()) << control.german;
        }
    }
    EXPECT_EQ(labels.count("ms"), 3u);
    EXPECT_EQ(labels.count("Hz"), 1u);
    // Counts the boxes themselves, so two boxes with the same title would count as two.
    EXPECT_EQ(groups.size(), 10u);
}

TEST(Templates, DialogCaptionsAndMenus) {
    struct Case {
        int id;
        std::string_view caption;
        std::string_view english;
        int menu;
    };
    // Only the main form expects a menu number; the other rows expect 0. Captions are compared
    // byte for byte, so the double space and the trailing space in the main caption are part of
    // the expected text.
    const Case cases[] = {
        {1227, "Varlo - Tork4  Setup ", "Varlo - Tork4  Setup ", 156},
        {1230, "Varlo-Setup", "Lock Functions", 0},
        {1231, "Drehzahlregelung", "RPM-Control", 0},
        {1239, "Drehzahl-Messung", "Number of Revolutions", 0},
        {1250, "Anschlüsse zuordnen", "Assign Ports", 0},
        {1270, "Gesicherte Parametersätze", "Kept Parameter Sets", 0},
    };
    for (const Case& c : cases) {
        const DialogTemplate* dialog = find_dialog_template(c.id);
        ASSERT_NE(dialog, nullptr) << c.id;
        // The template has to carry the number it was looked up by, which catches an entry that is
        // filed under one number and names another.
        EXPECT_EQ(dialog->id, c.id);
        EXPECT_EQ(dialog->caption, c.caption);
        EXPECT_EQ(dialog->english_caption, c.english);
        EXPECT_EQ(dialog->menu_id, c.menu);
    }
    // An unknown number has to give a null pointer and not some neighbouring template: 1228 lies
    // between numbers in use, and 157 directly follows the main menu's 156. expect_controls
    // depends on this to notice a missing dialog.
    EXPECT_EQ(find_dialog_template(1228), nullptr);
    EXPECT_EQ(find_dialog_template(0), nullptr);
    EXPECT_EQ(find_menu_template(157), nullptr);
}

TEST(Templates, LockDialogControls) {
    // Write and the two check boxes start disabled, while Read and End can be used at once. Number
    // 2 also appears in the main form: control numbers are unique only within one dialog, which is
    // why find_control takes the dialog as well.
    const ControlFact facts[] = {
        {1204, K::DefaultButton, "Lesen", "Read", "", true},
        {1205, K::DefaultButton, "Schreiben", "Write", "", false},
        {2, K::DefaultButton, "Ende", "End", "", true},
        {1206, K::Check, "RC-Setup sperren", "lock RC-setup", "Optionen", false},
        {1207, K::Check, "Testprogramm sperren", "lock testprogram", "Optionen", false},
    };
    expect_controls(ids::kLockDialog, facts);
}

TEST(Templates, GovernorDialogControlsIncludingHiddenFields) {
    // The last three rows describe fields that are enabled but hidden. A row cannot express that,
    // so the loop after expect_controls checks it.
    const ControlFact facts[] = {
        {1212, K::Edit, "el.Freq. Motorphase, Hz", "elec. freq. motorphase, Hz", "Maximalwerte",
         false},
        {1215, K::Edit, "el. Freq. Motorphase,  U/min ", "elec. freq. motorphase, RPM",
         "Maximalwerte", false},
        {1219, K::Edit, "Motor-Drehzahl,  U/min", "motor-RPM ", "Maximalwerte", false},
        {1218, K::Edit, "gewünschte\nRotor-Drehzahl,  U/min", "desired rotorspeed, RPM",
         "Maximalwerte", false},
        {1216, K::Button, "Berechnen", "Calculate", "Maximalwerte", false},
        {1176, K::Edit, "Polzahl", "number of poles", "Motor-Getriebeeinheit", true},
        {1220, K::Edit, "Getriebe-Untersetzung 1 :", "gearbox ratio 1:", "Motor-Getriebeeinheit",
         true},
        {1221, K::Button, "Werte speichern", "Save Input", "", true},
        {1213, K::DefaultButton, "Lesen", "Read", "Prozessor", true},
        {1214, K::Button, "Schreiben", "Write", "Prozessor", false},
        {1241, K::Edit, "P-Glied", "P-Value", "P/I - Regler", false},
        {1242, K::Edit, "I-Glied", "I-Value", "P/I - Regler", false},
        {1, K::Button, "Ende", "Done", "", true},
        {1222, K::Edit, "STATETIME", "STATETIME", "", true},
        {1223, K::Edit, "FREQ HZ", "FREQ HZ", "", true},
        {1224, K::Edit, "drehzahl", "drehzahl", "", true},
    };
    expect_controls(ids::kGovernorDialog, facts);
    const DialogTemplate& dialog = *find_dialog_template(ids::kGovernorDialog);
    // Visibility is checked for the field and for the control its buddy number leads to, because
    // hiding only the field would leave its label standing alone in the dialog.
    for (int id : {1222, 1223, 1224}) {
        const ControlTemplate& field = *find_control(dialog, id);
        EXPECT_FALSE(field.start.visible) << id;
        EXPECT_FALSE(find_control(dialog, field.buddy)->start.visible) << id;
    }
}

TEST(Templates, SpeedDialogControls) {
    // The numbers 1212, 1215, 1219 and 1218 are the same as in the governor dialog, but here the
    // fields are read-only and enabled, where there they are plain edits that start disabled. 1237
    // is a label with a number of its own, so the uniqueness and completeness check in
    // expect_controls demands a row for it.
    const ControlFact facts[] = {
        {1212, K::ReadOnlyEdit, "el.Freq. Motorphase, Hz", "elec. freq. motorphase, Hz", "Revs",
         true},
        {1215, K::ReadOnlyEdit, "el. Freq. Motorphase,  U/min ", "elec. freq. motorphase, RPM",
         "Revs", true},
        {1219, K::ReadOnlyEdit, "Motor-Drehzahl,  U/min", "Motor revs, rpm", "Revs", true},
        {1218, K::ReadOnlyEdit, "Prop-Drehzahl,  U/min", "Prop revs, rpm", "Revs", true},
        {1237, K::Label, "Prop-Drehzahl,  U/min", "Prop revs, rpm", "Revs", true},
        {1176, K::Edit, "Polzahl", "number of poles", "Motor-Getriebeeinheit", true},
        {1220, K::Edit, "Getriebe-Untersetzung 1 :", "gearbox ratio 1:", "Motor-Getriebeeinheit",
         true},
        {1221, K::Button, "Werte übernehmen", "Save Input", "", true},
        {1235, K::Button, "Motor-Freigabe", "Release Motor", "", true},
        {1, K::DefaultButton, "Ende", "Done", "", true},
        // Disabled until a run has counted a window.
        {1247, K::Button, "Messung speichern...", "Save Measurement", "", false},
        {1246, K::Plot, "Drehzahlverlauf", "Speed over time", "", true},
    };
    expect_controls(ids::kSpeedDialog, facts);
}

TEST(Templates, MainMenuItemsInOrder) {
    const MenuTemplate* menu = find_menu_template(ids::kMainMenu);
    ASSERT_NE(menu, nullptr);
    struct Item {
        int command;
        std::string_view german;
        std::string_view english;
        bool greyed;
        bool checkable;
    };
    // A plain entry is compared like the others, through its item list. The one in the table,
    // "Drehzahl messen", holds a single item that repeats the entry's own texts.
    struct Entry {
        std::string_view german;
        std::string_view english;
        bool plain;
        std::vector<Item> items;
    };
    // Both the entries and the items within them are compared by position, so moving a menu item
    // means moving its row. Only the items COM1 to COM8 are checkable, and only the help file item
    // starts greyed. Command 1246 is also the number of the plot in the speed dialog; the two do
    // not clash because menus and dialogs are searched by different functions.
    const std::vector<Entry> expected = {
        {"Datei",
         "File",
         false,
         {{1147, "Update-Datei öffnen", "Open Update File", false, false},
          {1262, "Parametersatz speichern...", "Save Parameter Set...", false, false},
          {1263, "Parametersatz laden...", "Load Parameter Set...", false, false},
          {1264, "Gesicherte Parametersätze...", "Kept Parameter Sets...", false, false}}},
        {"Port",
         "Port",
         false,
         {{1155, "COM1", "COM1", false, true},
          {1156, "COM2", "COM2", false, true},
          {1157, "COM3", "COM3", false, true},
          {1158, "COM4", "COM4", false, true},
          {1159, "COM5", "COM5", false, true},
          {1160, "COM6", "COM6", false, true},
          {1161, "COM7", "COM7", false, true},
          {1162, "COM8", "COM8", false, true},
          {1246, "Anschlüsse zuordnen...", "Assign Ports...", false, false}}},
        {"Optionen",
         "Options",
         false,
         {{1202, "Sperrfunktionen", "Lock Funktions", false, false},
          {1225, "Prozessor-Info", "Controller Info", false, false},
          {1265, "Sprache / Language", "Sprache / Language", false, false}}},
        {"Drehzahl messen",
         "Rev Counter",
         true,
         {{1238, "Drehzahl messen", "Rev Counter", false, false}}},
        {"Hilfe",
         "Help",
         false,
         {{1104, "Hilfe-Datei", "Help File", true, false},
          {1197, "Internet Serviceseite", "Internet Servicepage", false, false},
          {1151, "Über...", "About...", false, false}}},
    };
    // The loop below indexes both lists with the same e. The test stops here on different lengths,
    // since going on could read past the end of the shorter list. The item lists get the same
    // guard further down.
    ASSERT_EQ(menu->entries.size(), expected.size());
    for (std::size_t e = 0; e < expected.size(); ++e) {
        const MenuEntryTemplate& entry = menu->entries[e];
        SCOPED_TRACE(std::string(expected[e].german));
        EXPECT_EQ(entry.german, expected[e].german);
        EXPECT_EQ(entry.english, expected[e].english);
        EXPECT_EQ(entry.plain, expected[e].plain);
        ASSERT_EQ(entry.items.size(), expected[e].items.size());
        for (std::size_t i = 0; i < entry.items.size(); ++i) {
            const Item& want = expected[e].items[i];
            EXPECT_EQ(entry.items[i].command, want.command);
            EXPECT_EQ(entry.items[i].german, want.german);
            EXPECT_EQ(entry.items[i].english, want.english);
            EXPECT_EQ(entry.items[i].greyed, want.greyed);
            EXPECT_EQ(entry.items[i].checkable, want.checkable);
            // Compares addresses, not contents: the lookup must return this very item of the
            // template. That also rules out repeated commands, since one command can lead to only
            // one address. If two items carried 1155, at least one of them would fail.
            EXPECT_EQ(find_menu_item(*menu, want.command), &entry.items[i]);
        }
    }
    // 1154 is the number just below COM1, so a lookup that accepted the nearest command would be
    // caught.
    EXPECT_EQ(find_menu_item(*menu, 1154), nullptr);
}

TEST(Templates, ListEntriesInOrder) {
    // The first and the last iterator come from two separate calls, so the function has to hand
    // out the same underlying list each time. The copy gives a type that can be compared with the
    // literal list below.
    const std::vector<std::string_view> timing(timing_list_entries().begin(),
                                               timing_list_entries().end());
    const std::vector<std::string_view> brake(brake_list_entries().begin(),
                                              brake_list_entries().end());
    // The degree sign is spelled out as its two UTF-8 bytes. The leading spaces and the decimal
    // commas are part of the entries, and the comparison covers the order as well as the texts.
    EXPECT_EQ(timing, (std::vector<std::string_view>{" 0\xC2\xB0", " 7,5\xC2\xB0", "15,0\xC2\xB0",
                                                     "22,5\xC2\xB0", "30,0\xC2\xB0", "auto"}));
    EXPECT_EQ(brake, (std::vector<std::string_view>{"aus", "hart", "mittel", "weich"}));
}

// The group boxes and the labels that name no control, with their English label beside the
// German one, in each of the four dialogs the program has always had.
TEST(Templates, GroupTitlesAndFreeLabelsCarryTheirEnglishLabels) {
    struct Title {
        std::string_view german;
        std::string_view english;
    };
    struct Case {
        int dialog;
        std::vector<Title> titles;  // in template order
    };
    // Repeated pairs are meant: the main form has three separate "ms" labels, and each needs its
    // own place in the list. The text "1: weich / 5: hart" is a free label, not a group title, and
    // appears for the same reason as "ms" and "Hz".
    const Case cases[] = {
        {ids::kMainDialog,
         {{"Aktuelle Software", "Actual Software"},
          {"Unterspannung / Schwelle", "Low Voltage Protection"},
          {"Signal-Toleranz", "Signal Tolerance (rx)"},
          {"Diverse Features", "Other Features"},
          {"Empfangs-Impuls", "RC Signal"},
          {"ms", "ms"},
          {"ms", "ms"},
          {"ms", "ms"},
          {"Motor-Steuerung", "Motor Control"},
          {"Drehzahlregelung", "RPM Control"},
          {"Hz", "Hz"},
          {"Log-Datei", "Log File"},
          {"Schaltfrequenz", "Controller Frequency"},
          {"Aktueller Speicher", "Memory"}}},
        {ids::kLockDialog, {{"Optionen", "Options"}}},
        {ids::kGovernorDialog,
         {{"Maximalwerte", "Max. Values"},
          {"Motor-Getriebeeinheit", "Motor-Gearbox"},
          {"Prozessor", "Controller"},
          {"P/I - Regler", "P/I - Control"},
          {"1: weich / 5: hart", "1: soft / 5: hard"}}},
        {ids::kSpeedDialog, {{"Revs", "Revs"}, {"Motor-Getriebeeinheit", "Motor-Gearbox"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const DialogTemplate& dialog = *find_dialog_template(c.dialog);
        // All buddy numbers are gathered before any label is judged. A label may stand ahead of
        // the control it names, and in a single pass it would then be taken for a free one.
        std::set<int> buddies;
        for (const ControlTemplate& control : dialog.controls) {
            buddies.insert(control.buddy);
        }
        std::vector<std::pair<std::string_view, std::string_view>> found;
        for (const ControlTemplate& control : dialog.controls) {
            // A label counts as free only if it has no positive number, is nobody's buddy and is
            // visible. Label 1237 of the speed dialog drops out through its number and is covered
            // by its row in SpeedDialogControls instead.
            const bool free_label = control.kind == K::Label && control.id <= 0 &&
                                    !buddies.contains(control.id) && control.start.visible;
            if (control.kind == K::GroupBox || free_label) {
                found.emplace_back(control.german, control.english);
            }
        }
        std::vector<std::pair<std::string_view, std::string_view>> expected;
        for (const Title& title : c.titles) {
            expected.emplace_back(title.german, title.english);
        }
        // One comparison covers the number of titles, their order and both languages. The control
        // rows name groups by their German title only, so this is where a wrong English group
        // title shows up.
        EXPECT_EQ(found, expected);
    }
}

// Runs over every number dialog_template_ids returns, so a new dialog in that list is checked
// without a change here. Hidden controls are skipped and may lie anywhere.
TEST(Templates, EveryVisibleControlLiesInsideTheDialogAndItsGroupBox) {
    for (int id : dialog_template_ids()) {
        const DialogTemplate& dialog = *find_dialog_template(id);
        for (const ControlTemplate& control : dialog.controls) {
            if (!control.start.visible) {
                continue;
            }
            SCOPED_TRACE(std::to_string(id) + " " + std::to_string(control.id) + " " +
                         std::string(german_label(dialog, control)));
            const DialogRect& r = control.place;
            EXPECT_GT(r.width, 0);
            EXPECT_GT(r.height, 0);
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            // Touching the edge is allowed: in a dialog 150 wide, a control at x 100 with width 50
            // ends at 150 and passes, while width 51 fails.
            EXPECT_LE(r.x + r.width, dialog.width);
            EXPECT_LE(r.y + r.height, dialog.height);
            // The status line of the main window runs along the bottom, outside its group box.
            if (control.group == kNoGroup || control.id == ids::kStatusField) {
                continue;
            }
            // The box and its controls are compared directly, because both positions are measured
            // from the dialog's origin. A position relative to the group box would fail here.
            const DialogRect& g = find_control(dialog, control.group)->place;
            EXPECT_GE(r.x, g.x);
            EXPECT_GE(r.y, g.y);
            EXPECT_LE(r.x + r.width, g.x + g.width);
            EXPECT_LE(r.y + r.height, g.y + g.height);
        }
    }
}

}  // namespace
}  // namespace vl
