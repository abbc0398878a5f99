#pragma once
// Small interfaces through which a running command tells any front end how far it has come and
// hands over live data, and through which a front end asks a long command to stop. The window
// shows the same through its fields; a front end without the window (the command line, a test)
// listens here instead of reading those fields.

#include <cstdint>

#include "core/command_outcome.h"

namespace vl {

// The firmware update: told whenever the share of the file's records sent (whole percent) or the
// page being loaded changes, from the moment the window shows the percentage.
class UpdateProgressObserver {
  public:
    virtual ~UpdateProgressObserver() = default;
    virtual void update_progress(int percent, uint32_t page) = 0;
};

// The speed measurement: told of each window of a run as it is shown.
class SpeedWindowObserver {
  public:
    virtual ~SpeedWindowObserver() = default;
    virtual void window_counted(const SpeedWindow& window) = 0;
};

// A countdown the window shows while it waits (the measurement waiting for the motor): told of
// every second left as the field shows it.
class CountdownObserver {
  public:
    virtual ~CountdownObserver() = default;
    virtual void seconds_left(int seconds) = 0;
};

// Read and Write: told after each cell, with the cells done and the cells of the whole command.
class CellProgressObserver {
  public:
    virtual ~CellProgressObserver() = default;
    virtual void cells_done(int done, int total) = 0;
};

// Asked between two steps of a long command (after each window of a measurement): true ends the
// command the way it ends by itself.
class StopRequest {
  public:
    virtual ~StopRequest() = default;
    virtual bool stop_requested() = 0;
};

// The listeners of a run, given by the front end; nullptr: nobody listens.
struct CommandObservers {
    UpdateProgressObserver* update = nullptr;
    SpeedWindowObserver* speed_windows = nullptr;
    CountdownObserver* countdown = nullptr;
    CellProgressObserver* cells = nullptr;
    StopRequest* stop = nullptr;
};

}  // namespace vl
