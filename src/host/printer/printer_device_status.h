#pragma once

#include <cstdint>

namespace host {

// The BIOS printer status for the status register of a PC parallel port, as /dev/lp* reports
// it through LPGETSTATUS. In the register bit 3 (nERROR) and bit 6 (nACK) are active low and
// bit 7 is already the inverted BUSY line; the BIOS flips the two active-low bits and leaves
// bits 0-2 (its time-out and two unused bits) clear.
std::uint8_t BiosStatusFromPortRegister(std::uint8_t port_register);

// The BIOS printer status for the USB printer class port status byte that /dev/usb/lp*
// reports through LPGETSTATUS: bit 3 not error, bit 4 select, bit 5 paper empty; a healthy
// printer reads 18h. The class has no busy line (bit 7 means nothing), so the result always
// says not busy. A printer out of paper is reported as not selected, as a parallel printer
// drops its select line then, so that the out-of-paper bit decides.
std::uint8_t BiosStatusFromUsbPortStatus(std::uint8_t usb_status);

}  // namespace host
