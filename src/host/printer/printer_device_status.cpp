/*
 * Stateless bit translation that turns a printer driver's raw status byte, parallel or USB, into
 * the one BIOS form FileSink::Status returns.
 */
#include "host/printer/printer_device_status.h"

#include "pc/parallel_port.h"

namespace host {
namespace {

constexpr std::uint8_t kRegisterLines = 0xF8;   // bits 3-7 are printer lines
constexpr std::uint8_t kActiveLowLines = 0x48;  // nERROR and nACK

constexpr std::uint8_t kUsbNotError = 0x08;
constexpr std::uint8_t kUsbSelect = 0x10;
constexpr std::uint8_t kUsbPaperEmpty = 0x20;

}  // namespace

std::uint8_t BiosStatusFromPortRegister(std::uint8_t port_register) {
  // For example, 0xDF is masked to 0xD8 and flipped to 0x90.
  return static_cast<std::uint8_t>((port_register & kRegisterLines) ^ kActiveLowLines);
}

std::uint8_t BiosStatusFromUsbPortStatus(std::uint8_t usb_status) {
  namespace bits = pc::printer_status;
  std::uint8_t status = bits::kNotBusy;
  if (usb_status & kUsbPaperEmpty) {
    status |= bits::kOutOfPaper;
  } else if (usb_status & kUsbSelect) {
    status |= bits::kSelected;
  }
  // Tested apart from paper and select: 0x00 gives not busy plus I/O error, 0x20 adds out of
  // paper.
  if (!(usb_status & kUsbNotError)) status |= bits::kIoError;
  return status;
}

}  // namespace host
