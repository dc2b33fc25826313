/*
 * Tables of raw status bytes are converted to BIOS printer status, one from the parallel port's
 * register, one from USB; a failing row prints its name and the rest still run.
 */
#include "host/printer/printer_device_status.h"

#include <gtest/gtest.h>

namespace {

// The expected values keep bits 3 to 7 and invert bits 3 and 6: 0xDF masks to 0xD8, and flipping
// 0x48 gives 0x90.
TEST(PrinterDeviceStatus, ParallelPortRegisterBecomesTheBiosStatus) {
  const struct {
    const char* name;
    std::uint8_t port_register;
    std::uint8_t bios_status;
  } cases[] = {
      {"ready: not busy, nACK high, selected, nERROR high", 0xDF, 0x90},
      {"busy printing", 0x5F, 0x10},
      {"acknowledge pulse", 0x9F, 0xD0},
      {"out of paper, deselected, error", 0x67, 0x28},
      {"powered off: lines float low", 0x07, 0x48},
      {"cable off: lines float high", 0xFF, 0xB0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::BiosStatusFromPortRegister(c.port_register), c.bios_status) << c.name;
  }
}

// Paper empty clears the selected bit even when USB reports it: 0x38 gives 0xA0, not 0xB0.
TEST(PrinterDeviceStatus, UsbPortStatusBecomesTheBiosStatus) {
  const struct {
    const char* name;
    std::uint8_t usb_status;
    std::uint8_t bios_status;
  } cases[] = {
      {"healthy", 0x18, 0x90},
      {"bit 7 means nothing, not busy", 0x98, 0x90},
      {"off-line", 0x08, 0x80},
      {"error while selected", 0x10, 0x98},
      {"paper empty, still selected", 0x38, 0xA0},
      {"paper empty with error", 0x20, 0xA8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::BiosStatusFromUsbPortStatus(c.usb_status), c.bios_status) << c.name;
  }
}

}  // namespace
