#include "win32/cts_change_counter.h"

namespace vl::win32 {
namespace {

bool cts_level(HANDLE port, bool& on) {
    DWORD status = 0;
    if (!GetCommModemStatus(port, &status)) {
        return false;
    }
    on = (status & MS_CTS_ON) != 0;
    return true;
}

}  // namespace

CtsChangeCounter::~CtsChangeCounter() {
    stop();
}

bool CtsChangeCounter::start(HANDLE port) {
    stop();
    bool level = false;
    if (!SetCommMask(port, EV_CTS) || !cts_level(port, level)) {
        return false;
    }
    stop_event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stop_event_ == nullptr) {
        SetCommMask(port, 0);
        return false;
    }
    port_ = port;
    count_ = CtsChangeCount{0, level};
    failed_ = false;
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void CtsChangeCounter::stop() {
    if (!thread_.joinable()) {
        return;
    }
    stopping_ = true;
    SetEvent(stop_event_);
    // A new mask ends the pending WaitCommEvent at once.
    SetCommMask(port_, 0);
    thread_.join();
    CloseHandle(stop_event_);
    stop_event_ = nullptr;
    port_ = INVALID_HANDLE_VALUE;
}

bool CtsChangeCounter::read(CtsChangeCount& count) {
    std::lock_guard<std::mutex> guard(lock_);
    if (failed_ || !thread_.joinable()) {
        return false;
    }
    count = count_;
    return true;
}

void CtsChangeCounter::run() {
    OVERLAPPED wait{};
    wait.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD events = 0;
    while (wait.hEvent != nullptr && !stopping_ && wait_for_event(wait, events)) {
        if ((events & EV_CTS) != 0) {
            count_event();
        }
    }
    if (!stopping_) {
        std::lock_guard<std::mutex> guard(lock_);
        failed_ = true;
    }
    if (wait.hEvent != nullptr) {
        CloseHandle(wait.hEvent);
    }
}

// One WaitCommEvent to its end, or to the stop; false when it failed or was stopped.
bool CtsChangeCounter::wait_for_event(OVERLAPPED& wait, DWORD& events) {
    events = 0;
    ResetEvent(wait.hEvent);
    if (!WaitCommEvent(port_, &events, &wait)) {
        if (GetLastError() != ERROR_IO_PENDING) {
            return false;
        }
        const HANDLE handles[2] = {wait.hEvent, stop_event_};
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) {
            CancelIo(port_);
            DWORD ignored = 0;
            GetOverlappedResult(port_, &wait, &ignored, TRUE);  // the cancelled wait's end
            return false;
        }
        DWORD ignored = 0;
        if (!GetOverlappedResult(port_, &wait, &ignored, FALSE)) {
            return false;
        }
    }
    return !stopping_;
}

void CtsChangeCounter::count_event() {
    bool level = false;
    if (!cts_level(port_, level)) {
        return;  // the next event, or the next read, tells
    }
    std::lock_guard<std::mutex> guard(lock_);
    // The level moved: an odd run of changes, one at least; it is back: an even run, two.
    count_.changes += level != count_.cts_on ? 1 : 2;
    count_.cts_on = level;
}

}  // namespace vl::win32
