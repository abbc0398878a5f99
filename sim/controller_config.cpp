#include "sim/controller_config.h"

namespace vl::sim {

// A controller of family 0x1000, version 0x1011, set up with the transmitter: 16 MHz, every
// feature, governor on at about 800 Hz. Cells the program never touches read erased (0xFF).
EepromCells ControllerConfig::default_parameter_cells() {
    EepromCells cells;
    cells.fill(0xFF);
    // Pulse words in 0.5 us counts, low byte first: stop 1.10 ms (2200), neutral 1.50 ms
    // stored as (1.50 - 0.08) * 2000 = 2840, full speed 1.90 ms (3800).
    cells[4] = 0x98;
    cells[5] = 0x08;
    cells[6] = 0x18;
    cells[7] = 0x0B;
    cells[8] = 0xD8;
    cells[9] = 0x0E;
    cells[10] = 0x90;  // option flags: active freewheeling, blocked-motor protection
    cells[11] = 85;    // governor frequency shown
    cells[12] = 102;   // set up with the transmitter
    cells[13] = 0xFF;  // lock byte: transmitter setup and test program allowed
    cells[14] = 20;    // control speed
    cells[15] = 0x00;  // read by the program, not used
    cells[16] = 10;    // switching code: 7.8 kHz at 16 MHz
    cells[17] = 4;     // brake off
    cells[18] = 4;     // timing 15 degrees
    cells[19] = 25;    // startup power
    cells[20] = 1;     // overtemperature protection off
    cells[21] = 3;     // three lithium-polymer cells
    cells[22] = 2;     // undervoltage: reduce power
    cells[23] = 2;     // event counters: transmitter failures,
    cells[24] = 0;     // overtemperature,
    cells[25] = 1;     // undervoltage
    cells[26] = 2;     // signal tolerance medium
    cells[27] = 0x01;  // governor word 386 (high byte first): 326947 / (386 + 22) = 801 Hz
    cells[28] = 0x82;
    cells[30] = 16;    // clock in MHz
    cells[31] = 0x1F;  // type bits: every feature
    cells[32] = 0x10;  // version 0x1011
    cells[33] = 0x11;
    cells[34] = 0;     // blocked-motor counter
    cells[35] = 0x20;  // lowest setup program accepted
    cells[36] = 5;     // governor P
    cells[37] = 3;     // 6 - governor I (I = 3)
    return cells;
}

}  // namespace vl::sim
