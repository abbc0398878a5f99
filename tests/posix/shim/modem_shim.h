#pragma once
// A preload library that gives pseudo-terminals modem lines. A pty answers the modem-line
// requests with ENOTTY; with this library in LD_PRELOAD, a test registers a pty's slave and a
// handler, and from then on every descriptor open on that terminal (in this process) has its
// modem-line requests answered by the handler:
//   TIOCMGET, TIOCMBIS, TIOCMBIC, TIOCMSET  arg points at the int of TIOCM_* line bits
//   TIOCSBRK, TIOCCBRK                      arg is not used
//   TIOCGSERIAL, TIOCSSERIAL                arg points at a struct serial_struct
//   TIOCGICOUNT                             arg points at a struct serial_icounter_struct
// Every other request, and every request on any other descriptor, goes to the real ioctl.
// The handler's result is the result of ioctl: 0, or -1 with errno set by the handler.
//
// Test code does not link the library: it looks the functions up at run time, so that the
// same test binary reports plainly when it was started without the preload:
//   auto reg = reinterpret_cast<VlModemShimRegister>(dlsym(RTLD_DEFAULT, kVlModemShimRegister));

// The forwarding form, for an outside program that the test starts (a programmer under test,
// say): started with the library in LD_PRELOAD and both of
//   VL_MODEM_SHIM_FORWARD_TTY     the terminal whose modem lines are forwarded
//   VL_MODEM_SHIM_FORWARD_SOCKET  a unix stream socket on which the test listens
// in its environment, the process sends every TIOCMGET, TIOCMBIS, TIOCMBIC, TIOCMSET, TIOCSBRK
// and TIOCCBRK it makes on that terminal to the socket as a VlModemShimForwardRequest and
// waits for the VlModemShimForwardReply, which is the ioctl's result (the TIOCM_* bits of a
// TIOCMGET in `bits`). One connection is made, at the first such request. When the socket
// cannot be reached every forwarded request fails with EIO. The test's side is
// tests/posix/shim/modem_forward_server.h.

#include <stdint.h>

#define kVlModemShimForwardTty "VL_MODEM_SHIM_FORWARD_TTY"
#define kVlModemShimForwardSocket "VL_MODEM_SHIM_FORWARD_SOCKET"

struct VlModemShimForwardRequest {
    uint64_t request;  // the ioctl request number
    int32_t bits;      // the TIOCM_* bits of a TIOCMBIS, TIOCMBIC or TIOCMSET
    int32_t unused;
};

struct VlModemShimForwardReply {
    int32_t result;  // 0, or -1 with error set
    int32_t error;   // the errno of a failed request
    int32_t bits;    // the TIOCM_* bits of a TIOCMGET
    int32_t unused;
};

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*VlModemShimHandler)(void* ctx, unsigned long request, void* arg);

// Serves the terminal device at tty_path (found by its device number, so symbolic links and
// later opens all count) with handler and ctx, replacing an earlier registration of the same
// terminal. Returns 0, or -1 with errno set (the path is not a character device, or all
// sixteen places are taken).
int vl_modem_shim_register(const char* tty_path, VlModemShimHandler handler, void* ctx);
typedef int (*VlModemShimRegister)(const char*, VlModemShimHandler, void*);

// Ends the registration of the terminal at tty_path; 0, or -1 with errno when none exists.
int vl_modem_shim_unregister(const char* tty_path);
typedef int (*VlModemShimUnregister)(const char*);

// Called from inside a handler: hands the request being served, with arg, on to the real ioctl
// of the descriptor it was made on, so that a handler can see what the kernel's tty layer
// makes of it. Returns the real ioctl's result (errno as it left it); -1 with errno EINVAL
// when called outside a handler.
int vl_modem_shim_pass_on(unsigned long request, void* arg);
typedef int (*VlModemShimPassOn)(unsigned long, void*);

#ifdef __cplusplus
}
#endif

#define kVlModemShimRegister "vl_modem_shim_register"
#define kVlModemShimUnregister "vl_modem_shim_unregister"
#define kVlModemShimPassOn "vl_modem_shim_pass_on"
