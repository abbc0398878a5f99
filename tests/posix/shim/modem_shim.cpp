// The preload library of modem_shim.h. Its registrations are process-wide state by nature:
// ioctl is one function for the whole process.

#include "tests/posix/shim/modem_shim.h"

#include <dlfcn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "tests/posix/shim/socket_transfer.h"

namespace {

using vl::test::transfer;

// A place is free while used is false; device is the terminal's st_rdev, the key for every lookup.
struct Registration {
    bool used = false;
    dev_t device = 0;
    VlModemShimHandler handler = nullptr;
    void* ctx = nullptr;
};

constexpr int kPlaces = 16;

// The lock guards places. The count of used places is atomic so that registration_of can read it
// without the lock.
struct Registry {
    std::mutex lock;
    Registration places[kPlaces];
    std::atomic<int> count{0};
};

// Built on first use, so an ioctl made before this library's own static objects are set up still
// finds a ready registry.
Registry& registry() {
    static Registry instance;
    return instance;
}

using IoctlFunction = int (*)(int, unsigned long, ...);

// The descriptor whose request a handler on this thread is serving; -1 outside a handler.
thread_local int serving_fd = -1;

IoctlFunction real_ioctl() {
    // RTLD_NEXT searches the libraries after this one; a default lookup could find the ioctl
    // defined below and recurse.
    static const IoctlFunction next = reinterpret_cast<IoctlFunction>(dlsym(RTLD_NEXT, "ioctl"));
    return next;
}

int call_real_ioctl(int fd, unsigned long request, void* arg) {
    const IoctlFunction next = real_ioctl();
    if (next == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, request, arg);
}

// Wider than is_forwarded_request: the serial_struct and counter requests can be answered by a
// handler in this process but are not sent over the socket.
bool is_modem_request(unsigned long request) {
    switch (request) {
        case TIOCMGET:
        case TIOCMBIS:
        case TIOCMBIC:
        case TIOCMSET:
        case TIOCSBRK:
        case TIOCCBRK:
        case TIOCGSERIAL:
        case TIOCSSERIAL:
        case TIOCGICOUNT:
            return true;
        default:
            return false;
    }
}

bool terminal_of_path(const char* path, dev_t& device) {
    struct stat info {};
    if (path == nullptr || stat(path, &info) != 0) {
        return false;
    }
    if (!S_ISCHR(info.st_mode)) {
        // The stat succeeded and left no errno, so one is set here for the callers that return -1.
        errno = ENOTTY;
        return false;
    }
    device = info.st_rdev;
    return true;
}

// The registration serving fd, copied out so the handler runs without the lock held.
bool registration_of(int fd, Registration& found) {
    Registry& r = registry();
    // With nothing registered, modem requests skip both the fstat and the lock.
    if (r.count.load() == 0) {
        return false;
    }
    struct stat info {};
    // A bad descriptor counts as unregistered, so the real ioctl gets to report it.
    if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
        return false;
    }
    std::lock_guard<std::mutex> guard(r.lock);
    for (const Registration& place : r.places) {
        if (place.used && place.device == info.st_rdev) {
            found = place;
            return true;
        }
    }
    return false;
}

// The forwarding form: the terminal named in the environment and the connection to the test.
struct Forwarding {
    bool active = false;
    dev_t device = 0;
    int socket = -1;
    std::mutex lock;  // one request and its reply at a time
};

int connect_to(const char* path) {
    sockaddr_un address{};
    // The path must fit with its terminating zero: where sun_path has 108 bytes, 107 characters
    // pass and 108 are refused. The strcpy below relies on this check.
    if (path == nullptr || std::strlen(path) >= sizeof address.sun_path) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

Forwarding& forwarding() {
    // The initialiser runs once, even with several threads arriving together, so later changes to
    // the environment have no effect.
    static Forwarding* const instance = [] {
        auto* f = new Forwarding;  // lives as long as the process: ioctl may come at its exit
        struct stat info {};
        const char* tty = std::getenv(kVlModemShimForwardTty);
        if (tty != nullptr && ::stat(tty, &info) == 0 && S_ISCHR(info.st_mode)) {
            // Set before connecting and kept when that fails: requests on this terminal then end
            // in EIO in forward() and do not slip through to the real ioctl.
            f->active = true;
            f->device = info.st_rdev;
            f->socket = connect_to(std::getenv(kVlModemShimForwardSocket));
        }
        return f;
    }();
    return *instance;
}

bool is_forwarded_request(unsigned long request) {
    return request == TIOCMGET || request == TIOCMBIS || request == TIOCMBIC ||
           request == TIOCMSET || request == TIOCSBRK || request == TIOCCBRK;
}

bool forwarded_terminal(int fd) {
    Forwarding& f = forwarding();
    struct stat info {};
    return f.active && ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == f.device;
}

int forward(unsigned long request, void* arg) {
    Forwarding& f = forwarding();
    const bool sets_lines = request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET;
    // Only the three setting requests read through arg. For a break request it need not be a
    // pointer, and for TIOCMGET it is output that the caller may have left unset.
    VlModemShimForwardRequest message{request, sets_lines ? *static_cast<const int*>(arg) : 0, 0};
    VlModemShimForwardReply reply{};
    // Held across send and receive: replies carry nothing that names their request, so two threads
    // could otherwise take each other's.
    std::lock_guard<std::mutex> guard(f.lock);
    if (f.socket < 0 || !transfer(f.socket, &message, sizeof message, true) ||
        !transfer(f.socket, &reply, sizeof reply, false)) {
        errno = EIO;
        return -1;
    }
    if (reply.result != 0) {
        errno = reply.error;
        return -1;
    }
    // The caller's int is written only after success; a failed TIOCMGET leaves it as it was.
    if (request == TIOCMGET) {
        *static_cast<int*>(arg) = reply.bits;
    }
    return 0;
}

}  // namespace

extern "C" int vl_modem_shim_register(const char* tty_path, VlModemShimHandler handler, void* ctx) {
    dev_t device = 0;
    if (handler == nullptr) {
        errno = EINVAL;
        return -1;
    }
    if (!terminal_of_path(tty_path, device)) {
        return -1;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    Registration* free_place = nullptr;
    // The whole table is searched before a free place is taken. If place 0 was freed and this
    // terminal sits in place 1, place 1 must be updated; filling place 0 would register the
    // terminal twice.
    for (Registration& place : r.places) {
        if (place.used && place.device == device) {
            place.handler = handler;
            place.ctx = ctx;
            return 0;
        }
        if (!place.used && free_place == nullptr) {
            free_place = &place;
        }
    }
    if (free_place == nullptr) {
        errno = ENOSPC;
        return -1;
    }
    *free_place = Registration{true, device, handler, ctx};
    // Raised for a new place only, not for a replacement, so the single decrement in
    // vl_modem_shim_unregister balances it.
    r.count.fetch_add(1);
    return 0;
}

// The terminal is found through stat, so its path must still exist at this point. A handler call
// already running on another thread is not waited for, so ctx must outlive it.
extern "C" int vl_modem_shim_unregister(const char* tty_path) {
    dev_t device = 0;
    if (!terminal_of_path(tty_path, device)) {
        return -1;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (Registration& place : r.places) {
        if (place.used && place.device == device) {
            place = Registration{};
            r.count.fetch_sub(1);
            return 0;
        }
    }
    errno = ENOENT;
    return -1;
}

// Every request carries at most one argument, a pointer or an integer of pointer size.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);
    // Forwarding is tried first: a terminal that is both forwarded and registered has its line and
    // break requests answered over the socket.
    if (is_forwarded_request(request) && forwarded_terminal(fd)) {
        return forward(request, arg);
    }
    Registration found;
    if (is_modem_request(request) && registration_of(fd, found)) {
        // Saved and restored because a handler may itself make a modem request on another
        // registered terminal. Serving descriptor 5 and then 7 within it, serving_fd goes from -1
        // to 5, 7, back to 5 and at last to -1.
        const int outer = serving_fd;
        serving_fd = fd;
        const int result = found.handler(found.ctx, request, arg);
        serving_fd = outer;
        return result;
    }
    return call_real_ioctl(fd, request, arg);
}

extern "C" int vl_modem_shim_pass_on(unsigned long request, void* arg) {
    if (serving_fd < 0) {
        errno = EINVAL;
        return -1;
    }
    // Goes straight to the real function; calling ioctl here would find the registration again and
    // re-enter the handler without end.
    return call_real_ioctl(serving_fd, request, arg);
}
