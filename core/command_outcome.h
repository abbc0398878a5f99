#pragma once
// What a command of the main window or of one of its dialogs found, as values beside the boxes
// it shows: why it failed, if it did, and the data it produced. Front ends decide from these
// values, never from the text of a box, so that a reworded or translated message changes no
// exit code and no progress display.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/serial_device.h"

namespace vl {

// Why a command failed. One kind per reason a front end may tell apart; a new reason is a new
// enumerator here (and a row in every front end's table of kinds, which the compiler asks for).
enum class Failure {
    None,
    // Before the controller is reached.
    NoPortChosen,    // no serial port chosen
    ValuesNotRead,   // the command needs a Read first
    PortUnusable,    // the port could not be opened or set up (CommandOutcome::port_error)
    AdapterMissing,  // the port opened, but no adapter answers on it
    // The controller.
    NoAnswer,           // no controller answers, or it stopped answering
    LineLost,           // the line broke off in the middle of the firmware update
    WrongDevice,        // another device answers on the adapter
    NotSetUp,           // the controller has had no RC setup
    IdentityRefused,    // its version or type is one this program does not serve
    NotAvailable,       // the function is not offered by this controller or on this link
    WriteMismatch,      // a byte read back differs from the byte written
    ProgrammingFailed,  // a page of the firmware update was not programmed
    ChipErased,         // the chip's signature reads as erased
    MotorNotStarted,    // the measured motor gave no pulse in time
    // The user's input.
    ValueRefused,  // a value of a form or dialog is outside what the controller takes
    FileRefused,   // a file the user chose is unreadable, damaged or does not fit
    NotConfirmed,  // the user declined the command's question
    NotSaved,      // what the user asked to keep could not be written
    // The program.
    Busy,         // another command runs (the firmware update); this one was not started
    Interrupted,  // the user stopped a long command from outside (the command line's signals)
};

// The chip's signature, lock bits and fuses as Prozessor-Info read them.
struct ChipFacts {
    std::array<uint8_t, 3> signature{};  // vendor code, part family, part number
    uint8_t lock_bits = 0;
    uint8_t fuse_high = 0;
    uint8_t fuse_low = 0;
    bool operator==(const ChipFacts&) const = default;
};

// The lock byte as the lock dialog read it and, once Schreiben succeeded, wrote it.
struct LockOutcome {
    std::optional<uint8_t> read;
    std::optional<uint8_t> written;
};

// The four speeds of a measurement window or of the governor dialog, in whole numbers as the
// fields show them.
struct SpeedFigures {
    int32_t electrical_hz = 0;   // field 1212
    int32_t electrical_rpm = 0;  // field 1215
    int32_t motor_rpm = 0;       // field 1219
    int32_t rotor_rpm = 0;       // field 1218: rotor (governor) or propeller (measurement)

    bool operator==(const SpeedFigures&) const = default;
};

// One counting window of a speed measurement as the dialog showed it.
struct SpeedWindow {
    // From the start of the first window to the end of this one, on the tick.
    uint32_t elapsed_ms = 0;
    uint32_t pulses = 0;
    SpeedFigures speeds;
    bool operator==(const SpeedWindow&) const = default;
};

// One cell as Read found it.
struct CellRead {
    uint8_t address = 0;
    uint8_t value = 0;
    bool operator==(const CellRead&) const = default;
};

// The outcome of one command: its first failure (the one its first failure box told) and what
// it produced up to its end.
struct CommandOutcome {
    Failure failure = Failure::None;
    // Why the port failed, as the serial device reported it, with Failure::PortUnusable.
    SerialError port_error{};
    // Read: every cell read, in the order read (the controller's identity cells included).
    std::vector<CellRead> cells_read;
    // Prozessor-Info.
    std::optional<ChipFacts> chip;
    // The lock dialog.
    LockOutcome lock;
    // The speed measurement: every window counted.
    std::vector<SpeedWindow> speed_windows;
    // The firmware update: the pages programmed, in order.
    std::vector<uint32_t> pages_programmed;

    bool failed() const { return failure != Failure::None; }
};

}  // namespace vl
