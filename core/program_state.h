#pragma once
// The one state of a program run. Operations are free functions over it; nothing is global,
// so two programs can live side by side in one test.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/command_observers.h"
#include "core/command_outcome.h"
#include "platform/desktop.h"
#include "platform/dialog_window.h"
#include "platform/port_inventory.h"
#include "platform/serial_device.h"
#include "platform/tick_clock.h"

namespace vl {

// The adapter's serial port and what the program knows about the adapter on it.
struct AdapterPort {
    bool serial_chosen = false;
    std::string label;        // "COM1" .. "COM8" as shown and stored; at most 4 characters
    std::string device_name;  // the name handed to SerialDevice::open; empty until chosen
    bool is_open = false;
    uint32_t modem_status = 0;
    std::array<uint8_t, 80> receive_buffer{};
    bool adapter_detected = false;
    // Set when the adapter or the line stopped answering: a modem-status call failed on the open
    // port, a bit-banged byte saw DSR follow the raised DTR at none of its samples, or a UART
    // command's reply did not come whole. Cleared by whoever asks (a parameter read over SPI
    // before its transfers, the update before its first page).
    bool line_lost = false;
    int delay_factor = 0;  // line samples per delay unit; 0 until first used (counts as 1)
    // How long the port may take to report a change of CTS: 0 on a port of the machine, whose
    // status is read from the chip; on a USB converter the latency timer, since it sends its
    // status only once a period. A bit-banged sample then waits that long after the controller's
    // output last may have changed (noted in output_changed_tick) so that it reads the
    // controller's bit, not an older.
    uint32_t status_refresh_ms = 0;
    uint32_t output_changed_tick = 0;
};

enum class LinkMode { NoLink, UartLink, SpiLink };

// The detail part of the box that shows last_error_text: why a port could not be opened and
// what to do. It belongs to the one text it was written for (`explains`); a later failure with
// another text has none.
struct ErrorDetail {
    std::string explains;
    std::string text;
};

// Start value of the version word: no values read yet. Values count as read up to 40000.
inline constexpr int kVersionNotRead = 50000;
inline constexpr int kVersionInvalid = 0xFFFF;

struct ControllerIdentity {
    int version_word = kVersionNotRead;
    uint8_t type_bits = 0;
    uint8_t clock_mhz = 0;
    std::string version_text;
};

// The governor word bytes that Write sends while RPM control is checked.
struct GovernorSetting {
    uint8_t high_byte = 0xFF;
    uint8_t low_byte = 0xFF;
    int check_value = 0;  // 0 or above 65000: no governor values present
};

struct MotorValues {
    int32_t pole_count = 2;
    float gear_ratio = 1.0f;
};

// The chip's serial programming mode, as the programming-mode sessions leave it. Only
// device_answered carries a meaning from one session to the next.
struct ProgrammingSession {
    uint16_t enable_echo_word = 0;  // received with the second word of the last Programming Enable
    bool device_answered = false;   // a chip answered in programming mode
    uint8_t vendor_code = 0;        // signature byte 0
    uint8_t part_family = 0;        // signature byte 1
    uint8_t part_number = 0;        // signature byte 2
    // Four slots of 16 characters written one after the other (see isp/programming_session.h).
    std::string processor_info_text;
};

struct ProgramState {
    ProgramState(SerialDevice& serial_device, TickClock& tick_clock, Desktop& desktop_services,
                 std::string start_directory_path = {})
        : serial(serial_device),
          clock(tick_clock),
          desktop(desktop_services),
          start_directory(std::move(start_directory_path)) {}
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    SerialDevice& serial;
    TickClock& clock;
    Desktop& desktop;

    AdapterPort port;
    LinkMode link_mode = LinkMode::NoLink;
    // A parameter read over UART got no reply since the last connection: the controller is out
    // of reach (unplugged, switched off), and no further read is sent until a new connection.
    bool reply_missing = false;
    uint32_t received_value = 0;
    std::string last_error_text;
    ErrorDetail last_error_detail;

    ControllerIdentity identity;
    GovernorSetting governor;
    MotorValues motor;
    uint8_t kept_lock_byte = 0;
    ProgrammingSession programming;
    // The pulse words (full speed, neutral, stop) as the last Read found them: the form shows
    // them rounded to two decimals, a parameter set keeps them exactly.
    std::array<uint16_t, 3> pulse_words_read{};
    // The pulse fields (full speed, neutral, stop) as a loaded parameter set filled them: its
    // exact word and the text shown for it. While a field still shows that text, Write stores
    // the set's word, which the two decimals shown cannot always tell. A Read forgets them.
    struct LoadedPulse {
        uint16_t word = 0;
        std::string text;
    };
    std::array<std::optional<LoadedPulse>, 3> loaded_pulses{};
    // The file name of the parameter set the form shows since it was loaded, until a Read or a
    // Write that succeeds; empty otherwise.
    std::string loaded_set_name;

    // The directory the program was started from, found once by the front end: the settings file
    // and the ports file are found there. Empty when it could not be found (the current
    // directory then stands in).
    std::string start_directory;
    // The update file chosen last: its full path, and its bare name (read for the versions it
    // fits). Both keep their values until the next choice.
    std::string update_path;
    std::string update_file_name;
    // True while a command runs that lets the window handle events meanwhile (the firmware
    // update): every other command is refused until it ends, so that no second job reaches the
    // controller in the middle of programming it.
    bool job_running = false;
    // Where every successful Read keeps its parameter set, found once by the front end; empty
    // keeps none.
    std::string sets_directory;
    // The parameter set of the last successful Read, as its file holds it; empty before one.
    // After a Write it is the set written, which the controller then holds.
    std::string last_read_set;
    // Whether last_read_set is kept among the kept sets; when it could not be, why.
    bool last_read_set_kept = false;
    std::string keep_error;
    // The main window while it is open, and the window that receives StatusField output.
    DialogWindow* main_window = nullptr;
    DialogWindow* current_window = nullptr;
    // What the system knows about its serial devices, given by the front end: the detail of a
    // port that cannot be opened and the port assignment dialog ask it. nullptr: nothing known.
    PortInventory* port_inventory = nullptr;
    // The user guide the Help menu's "Hilfe-Datei" opens, found once by the front end; the item
    // stays greyed while no guide is there.
    std::string help_file;
    // True when the serial device is the built-in simulated adapter and controller, so that
    // the window can say so.
    bool simulated = false;
    // What the command running now has found so far; a run of a window's command starts it
    // afresh and hands it back (see run_main_window_command).
    CommandOutcome outcome;
    // Who listens to the progress and live data of commands; set by the front end.
    CommandObservers observers;
};

}  // namespace vl
