#pragma once
// What a serial port was like before the program took it, and putting that back: the line
// settings (speed, raw or cooked, flow control) and the DTR and RTS levels. A port left at
// 19200 baud raw would surprise the next program, a terminal or a modem tool, that uses it.
// The program puts them back when it closes the port and, where a front end asks for it, when
// a signal ends the process.

#include <termios.h>

namespace vl::posix {

struct TerminalState {
    termios settings{};
    bool settings_known = false;
    int modem_lines = 0;  // TIOCM_DTR and TIOCM_RTS as they were
    bool lines_known = false;
};

// The state of the terminal open as fd, as far as it tells (a pty has no modem lines).
TerminalState capture_terminal_state(int fd);

// Puts state back on fd: no break, DTR and RTS as they were, then the line settings once the
// bytes written so far have gone out. Best effort: a line that has gone takes none of it.
void restore_terminal_state(int fd, const TerminalState& state);

// The ports a signal puts back before it ends the process: each open port is kept here from
// its open to its close. A handful of ports is the most a program has open at once; further
// ones are not kept.
void keep_for_signals(int fd, const TerminalState& state);
void forget_for_signals(int fd);

// Lets SIGINT, SIGTERM, SIGHUP and SIGQUIT put every kept port back before they end the
// process as they would have (the same signal, its default action). For a front end that ends
// on such a signal; a handler installed later for a part of the run takes its place meanwhile.
void restore_terminals_on_signals();

}  // namespace vl::posix
