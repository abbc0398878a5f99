// Menu 156 of the main window: four popups and one plain item on the menu bar.

#include <array>

#include "resources/ids.h"
#include "resources/template_tables.h"

namespace vl::tables {
namespace {

// Items: command, German text, English text, greyed at start, checkable.

constexpr auto kFileItems = std::to_array<MenuItemTemplate>({
    {ids::kMenuUpdate, "Update-Datei öffnen", "Open Update File", false, false},
    {ids::kMenuSaveParamSet, "Parametersatz speichern...", "Save Parameter Set...", false, false},
    {ids::kMenuLoadParamSet, "Parametersatz laden...", "Load Parameter Set...", false, false},
    {ids::kMenuKeptSets, "Gesicherte Parametersätze...", "Kept Parameter Sets...", false, false},
});

// The chosen port carries the check mark; 1155 .. 1162 in a row. Below them the dialog that
// moves a COM name onto a USB adapter.
constexpr auto kPortItems = std::to_array<MenuItemTemplate>({
    {ids::kMenuCom1 + 0, "COM1", "COM1", false, true},
    {ids::kMenuCom1 + 1, "COM2", "COM2", false, true},
    {ids::kMenuCom1 + 2, "COM3", "COM3", false, true},
    {ids::kMenuCom1 + 3, "COM4", "COM4", false, true},
    {ids::kMenuCom1 + 4, "COM5", "COM5", false, true},
    {ids::kMenuCom1 + 5, "COM6", "COM6", false, true},
    {ids::kMenuCom1 + 6, "COM7", "COM7", false, true},
    {ids::kMenuCom8, "COM8", "COM8", false, true},
    {ids::kMenuAssignPorts, "Anschlüsse zuordnen...", "Assign Ports...", false, false},
});
static_assert(ids::kMenuCom1 + 7 == ids::kMenuCom8);

constexpr auto kOptionItems = std::to_array<MenuItemTemplate>({
    {ids::kMenuLockFunctions, "Sperrfunktionen", "Lock Funktions", false, false},
    {ids::kMenuProcessorInfo, "Prozessor-Info", "Controller Info", false, false},
    // Named in both languages, so that a reader of either finds it.
    {ids::kMenuLanguage, "Sprache / Language", "Sprache / Language", false, false},
});

constexpr auto kHelpItems = std::to_array<MenuItemTemplate>({
    {ids::kMenuHelpFile, "Hilfe-Datei", "Help File", true, false},
    {ids::kMenuServicePage, "Internet Serviceseite", "Internet Servicepage", false, false},
    {ids::kMenuAbout, "Über...", "About...", false, false},
});

constexpr auto kSpeedItems = std::to_array<MenuItemTemplate>({
    {ids::kMenuSpeedMeasurement, "Drehzahl messen", "Rev Counter", false, false},
});

constexpr auto kEntries = std::to_array<MenuEntryTemplate>({
    {"Datei", "File", false, kFileItems},
    {"Port", "Port", false, kPortItems},
    {"Optionen", "Options", false, kOptionItems},
    {"Drehzahl messen", "Rev Counter", true, kSpeedItems},
    {"Hilfe", "Help", false, kHelpItems},
});

constexpr MenuTemplate kMenu{ids::kMainMenu, kEntries};

}  // namespace

const MenuTemplate& main_menu() {
    return kMenu;
}

}  // namespace vl::tables
