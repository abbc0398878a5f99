#pragma once
// The CTS change count of a Windows port, which keeps no such count itself: a thread waits for
// EV_CTS with WaitCommEvent on the port's overlapped handle and reads the level after each
// event. Windows reports a run of changes that come before the thread waits again as one
// event; the level read then tells an odd run (the level moved: one change) from an even one
// (it is back: two), so the count always agrees with the level. Runs of three or more changes
// within one wake-up of the thread count short by an even number; a change that falls between
// an event and the level read after it can count twice. Both need edges closer than the
// thread's wake-up, a few microseconds on an idle machine.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/serial_device.h"

namespace vl::win32 {

class CtsChangeCounter {
  public:
    CtsChangeCounter() = default;
    ~CtsChangeCounter();
    CtsChangeCounter(const CtsChangeCounter&) = delete;
    CtsChangeCounter& operator=(const CtsChangeCounter&) = delete;

    // Asks the port for EV_CTS and starts the thread. False when the driver refuses the mask.
    bool start(HANDLE port);
    // Ends the waiting thread and takes the event mask back.
    void stop();
    // The count so far with the level; false once the waiting has failed.
    bool read(CtsChangeCount& count);

  private:
    void run();
    bool wait_for_event(OVERLAPPED& wait, DWORD& events);
    void count_event();

    HANDLE port_ = INVALID_HANDLE_VALUE;
    HANDLE stop_event_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex lock_;
    CtsChangeCount count_{};
    bool failed_ = false;
};

}  // namespace vl::win32
