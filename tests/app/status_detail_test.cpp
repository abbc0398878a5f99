// The line under the main window's StatusField: the chosen port with its device or the
// simulation, and what the form shows when it is not the controller's values as read last.

#include "app/status_detail.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "headless/scripted_desktop.h"
#include "tests/app/no_port.h"
#include "tests/support/chosen_port.h"
#include "tests/support/still_clock.h"

namespace vl {
namespace {

// An inventory that puts every COM name on one device.
class OneDeviceInventory : public PortInventory {
  public:
    std::vector<SerialAdapter> serial_adapters() const override { return {}; }
    // One device for whatever name is asked; rows that set none expect the COM name without
    // brackets.
    std::string device_path_for(const std::string&) const override { return device; }
    DeviceFacts device_facts(const std::string&) const override { return {}; }
    bool device_exists(const std::string&) const override { return true; }
    int assign_port(const std::string&, const std::string&, std::string&) override { return 1; }

    std::string device;
};

TEST(StatusDetail, NamesThePortAndWhatTheFormShows) {
    struct Case {
        const char* name;
        // Gets both objects, so a row can change the device or take the inventory away from the
        // state altogether.
        std::function<void(ProgramState&, OneDeviceInventory&)> set_up;
        std::string expected;
    };
    // Leaves the state as a successful Read would: a stored set and a version word other than
    // kVersionInvalid. The rows then change one thing at a time from there.
    auto read_once = [](ProgramState& state) {
        state.last_read_set = "{}";
        state.identity.version_word = 0x1011;
    };
    const Case cases[] = {
        {"no port", [](ProgramState&, OneDeviceInventory&) {}, "Kein Port gewählt"},
        {"port without inventory",
         [](ProgramState& state, OneDeviceInventory&) {
             test::choose_port(state, "COM3");
             // A state without an inventory is allowed; the line then names the port alone.
             state.port_inventory = nullptr;
         },
         "Port: COM3"},
        {"port and its device",
         [](ProgramState& state, OneDeviceInventory& inventory) {
             test::choose_port(state, "COM5");
             inventory.device = "/dev/ttyUSB0";
         },
         "Port: COM5 (/dev/ttyUSB0)"},
        {"simulated, whatever device the name has",
         [](ProgramState& state, OneDeviceInventory& inventory) {
             test::choose_port(state, "COM2");
             inventory.device = "/dev/ttyS1";
             // The simulation takes the place of the device in the brackets, so /dev/ttyS1 must
             // not appear.
             state.simulated = true;
         },
         "Port: COM2 (Simulation)"},
        {"values read and current",
         [&](ProgramState& state, OneDeviceInventory&) {
             test::choose_port(state, "COM2");
             read_once(state);
         },
         "Port: COM2"},
        {"a loaded set not yet written",
         [&](ProgramState& state, OneDeviceInventory&) {
             test::choose_port(state, "COM2");
             read_once(state);
             // The name of a loaded set is enough for the hint; the next row expects it with
             // neither a port nor a Read.
             state.loaded_set_name = "segler.json";
         },
         "Port: COM2  –  Parametersatz segler.json geladen, noch nicht geschrieben"},
        {"a set loaded before any Read",
         [](ProgramState& state, OneDeviceInventory&) { state.loaded_set_name = "a.json"; },
         "Kein Port gewählt  –  Parametersatz a.json geladen, noch nicht geschrieben"},
        {"values no longer current after an update",
         [&](ProgramState& state, OneDeviceInventory&) {
             test::choose_port(state, "COM2");
             read_once(state);
             // last_read_set is still filled, so the form shows values from a Read, and the
             // invalid version word marks them as out of date.
             state.identity.version_word = kVersionInvalid;
         },
         "Port: COM2  –  Werte nicht mehr aktuell: bitte neu lesen"},
        {"no values read yet are not stale",
         [](ProgramState& state, OneDeviceInventory&) {
             test::choose_port(state, "COM2");
             // The same invalid word as in the row before, but with no last_read_set: nothing has
             // been read that could be out of date, so no hint is expected.
             state.identity.version_word = kVersionInvalid;
         },
         "Port: COM2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::NoPort port;
        test::StillClock clock;
        headless::ScriptedDesktop desktop;
        ProgramState state(port, clock, desktop);
        OneDeviceInventory inventory;
        // Comes before set_up, because a row may put a null pointer in its place.
        state.port_inventory = &inventory;
        c.set_up(state, inventory);
        EXPECT_EQ(status_detail_text(state), c.expected);
    }
}

}  // namespace
}  // namespace vl
