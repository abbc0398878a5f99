/*
 * Converts between LineSettings and termios in both directions, working on structs the caller
 * holds and touching no port. apply_line_settings and make_raw_line each start from cfmakeraw,
 * then clear the bits in kControlFlags and kInputFlags and set the chosen ones. line_settings_from
 * reads those choices back, and same_line_settings compares two structs under the same two masks.
 * A newly supported flag therefore has to enter a mask as well, or an old value would survive an
 * apply and a mismatch would go unnoticed.
 */
#include "posix/termios_settings.h"

#include <array>
#include <utility>

namespace vl::posix {
namespace {

// Searched in both directions, since a speed_t code is not the rate as a number. The count is
// written out: one larger than the rows would add a zero pair, and rate 0 would then be found as
// B0.
constexpr std::array<std::pair<uint32_t, speed_t>, 10> kSpeeds{{
    {300, B300},
    {600, B600},
    {1200, B1200},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
}};

// Every control flag the settings decide, cleared before they are applied.
constexpr tcflag_t kControlFlags =
    CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL | CLOCAL | CREAD;
constexpr tcflag_t kInputFlags = IXON | IXOFF | IXANY | INPCK;

// On false, flag is left as it was. The caller's initial 0 is itself CS5 on Linux, so the result
// has to be checked.
bool size_flag(uint8_t data_bits, tcflag_t& flag) {
    switch (data_bits) {
        case 5:
            flag = CS5;
            return true;
        case 6:
            flag = CS6;
            return true;
        case 7:
            flag = CS7;
            return true;
        case 8:
            flag = CS8;
            return true;
        default:
            return false;
    }
}

// CSIZE is a two-bit field, not separate flags: CS8 contains the bits of CS6 and CS7, so the whole
// field is compared.
uint8_t data_bits_of(tcflag_t cflag) {
    switch (cflag & CSIZE) {
        case CS5:
            return 5;
        case CS6:
            return 6;
        case CS7:
            return 7;
        default:
            return 8;
    }
}

// CMSPAR makes the parity bit constant, and PARODD then picks its level: set for mark, clear for
// space.
tcflag_t parity_flags(Parity parity) {
    switch (parity) {
        case Parity::Odd:
            return PARENB | PARODD;
        case Parity::Even:
            return PARENB;
        case Parity::Mark:
            return PARENB | CMSPAR | PARODD;
        case Parity::Space:
            return PARENB | CMSPAR;
        case Parity::None:
            break;
    }
    return 0;
}

// PARENB is tested first because PARODD or CMSPAR can remain set while parity is off.
Parity parity_of(tcflag_t cflag) {
    if ((cflag & PARENB) == 0) {
        return Parity::None;
    }
    const bool odd = (cflag & PARODD) != 0;
    if ((cflag & CMSPAR) != 0) {
        return odd ? Parity::Mark : Parity::Space;
    }
    return odd ? Parity::Odd : Parity::Even;
}

}  // namespace

bool speed_for_baud(uint32_t baud_rate, speed_t& speed) {
    for (const auto& [rate, code] : kSpeeds) {
        if (rate == baud_rate) {
            speed = code;
            return true;
        }
    }
    return false;
}

void make_raw_line(termios& t) {
    // A terminal starts with output flow control (IXON) on, which would swallow the bytes
    // 0x11 and 0x13 of a reply: a freshly opened port is a raw byte line without flow
    // control, keeping only its rate and frame. cfmakeraw leaves flow control, the hang-up
    // on close and the stop bits alone, so those are set here by hand.
    const tcflag_t frame = t.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    // Saved like frame before the calls below: INPCK is in kInputFlags and would be cleared with
    // the rest.
    const tcflag_t checking = t.c_iflag & INPCK;
    cfmakeraw(&t);
    t.c_cflag = (t.c_cflag & ~kControlFlags) | frame | CLOCAL | CREAD;
    t.c_iflag = (t.c_iflag & ~kInputFlags) | checking;
    // cfmakeraw sets VMIN to 1, which would make a read wait for a byte, so this has to follow it.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// Everything that can be refused is checked before t is touched, so false leaves t unchanged.
bool apply_line_settings(const LineSettings& settings, termios& t) {
    speed_t speed = B0;
    tcflag_t size = 0;
    if (!speed_for_baud(settings.baud_rate, speed) || !size_flag(settings.data_bits, size) ||
        settings.stop_bits == StopBits::OneAndHalf) {
        return false;
    }
    cfmakeraw(&t);
    // cfmakeraw has set CS8, whose bits would swallow a smaller size: CS8 | CS7 is still CS8.
    t.c_cflag &= ~kControlFlags;
    t.c_cflag |= CLOCAL | CREAD | size | parity_flags(settings.parity);
    if (settings.stop_bits == StopBits::Two) {
        t.c_cflag |= CSTOPB;
    }
    if (settings.hardware_flow_control) {
        t.c_cflag |= CRTSCTS;
    }
    t.c_iflag &= ~kInputFlags;
    if (settings.software_flow_control) {
        t.c_iflag |= IXON | IXOFF;
    }
    if (settings.parity_check) {
        t.c_iflag |= INPCK;
    }
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    return true;
}

LineSettings line_settings_from(const termios& t) {
    LineSettings settings;
    settings.baud_rate = 0;
    const speed_t speed = cfgetospeed(&t);
    for (const auto& [rate, code] : kSpeeds) {
        if (code == speed) {
            settings.baud_rate = rate;
        }
    }
    settings.data_bits = data_bits_of(t.c_cflag);
    settings.parity = parity_of(t.c_cflag);
    settings.stop_bits = (t.c_cflag & CSTOPB) != 0 ? StopBits::Two : StopBits::One;
    settings.hardware_flow_control = (t.c_cflag & CRTSCTS) != 0;
    // Either direction counts as on, so a port with IXON alone gets both flags when these settings
    // are applied again.
    settings.software_flow_control = (t.c_iflag & (IXON | IXOFF)) != 0;
    settings.parity_check = (t.c_iflag & INPCK) != 0;
    return settings;
}

// The speeds need their own comparison, as kControlFlags leaves out the rate bits.
bool same_line_settings(const termios& wanted, const termios& seen) {
    return (wanted.c_cflag & kControlFlags) == (seen.c_cflag & kControlFlags) &&
           (wanted.c_iflag & kInputFlags) == (seen.c_iflag & kInputFlags) &&
           (wanted.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) ==
               (seen.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) &&
           (wanted.c_oflag & OPOST) == (seen.c_oflag & OPOST) &&
           wanted.c_cc[VMIN] == seen.c_cc[VMIN] && wanted.c_cc[VTIME] == seen.c_cc[VTIME] &&
           cfgetispeed(&wanted) == cfgetispeed(&seen) && cfgetospeed(&wanted) == cfgetospeed(&seen);
}

}  // namespace vl::posix
