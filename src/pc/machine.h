#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "pc/clock.h"
#include "pc/framebuffer.h"
#include "pc/heap.h"
#include "pc/host.h"
#include "pc/keyboard_buffer.h"
#include "pc/parallel_port.h"
#include "pc/text_device.h"
#include "pc/text_video.h"

namespace pc {

// The emulated PC: its devices, and the BIOS services the program calls on them. Everything
// that blocks or leaves the machine goes through the host and the parallel port it was
// built with.
class Machine {
 public:
  Machine(Host& host, ParallelPort& printer_port, Clock& clock, DisplayHardware display = {})
      : display(display), host_(host), printer_port_(printer_port), clock_(clock) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // int 16h function 01h: is a key word waiting? Takes in what the user has typed so far.
  bool KeyAvailable();
  // int 16h function 00h: waits for a key word and takes it. Waiting hands on printed bytes.
  KeyWord ReadKeyWord();
  // Lets `delay_ms` pass with the screen shown; printed bytes are handed on first.
  void Delay(std::uint32_t delay_ms);
  // Waits for a file that has no bytes yet, the keyboard still read (Host::WaitForFile).
  void WaitForFile(int fd) { host_.WaitForFile(*this, fd); }
  // int 17h function 00h.
  std::uint8_t PrintByte(std::uint8_t port, std::uint8_t byte) {
    return printer_port_.PrintByte(port, byte);
  }
  // The name under which the host keeps the file the program calls `pc_name`.
  std::string HostFileName(const std::string& pc_name) const { return host_.HostFileName(pc_name); }
  // Hands on what the printer port holds; done at every wait and at the end of the run.
  void EndPrintJob() { printer_port_.EndJob(); }
  // Names the print job that the next printed byte begins, for a spooler to show.
  void NamePrintJob(const std::string& name) { printer_port_.NameJob(name); }

  // The run-time's standard input and output, bound by the text screen services.
  TextDevice& console() { return *console_; }
  bool has_console() const { return console_ != nullptr; }
  void BindConsole(TextDevice* device) { console_ = device; }

  Clock& clock() { return clock_; }

  TextVideo text;
  KeyboardBuffer keyboard;
  Framebuffer framebuffer;
  DisplayHardware display;
  Heap heap;

 private:
  Host& host_;
  ParallelPort& printer_port_;
  Clock& clock_;
  TextDevice* console_ = nullptr;
};

}  // namespace pc
