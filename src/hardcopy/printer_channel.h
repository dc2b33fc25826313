#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/machine.h"
#include "pc/program_end.h"

namespace hardcopy {

// A buffered byte stream to a parallel port through the BIOS printer service (int 17h). Bytes
// pass through unchanged: no line end translation and no end-of-file byte.
struct PrinterChannel {
  static constexpr std::size_t kBufferSize = 128;

  pc::Machine* machine = nullptr;
  std::uint8_t port = 0;  // BIOS port number, 0 is LPT1
  std::array<std::uint8_t, kBufferSize> buffer{};
  std::size_t pending = 0;  // bytes in `buffer` not yet sent
};

// The two channels of the program. Both lead to LPT1; the distinct types keep each dump on the
// stream it belongs to.
struct EpsonChannel : PrinterChannel {};
struct LaserChannel : PrinterChannel {};

struct PrinterChannels {
  EpsonChannel epson;
  LaserChannel laser;
};

// Results of a send.
namespace send_result {
constexpr int kOk = 0;
constexpr int kOutOfPaper = pc::runtime_error::kPrinterOutOfPaper;
constexpr int kDeviceWriteFault = pc::runtime_error::kDeviceWriteFault;
}  // namespace send_result

// Readies `channel` for output on the 1-based port `port_number` (1 is LPT1). Makes no BIOS
// call and reads no status.
void OpenPrinterChannel(PrinterChannel& channel, pc::Machine& machine, int port_number);
// Start-up: EpsonChannel, then LaserChannel, both on LPT1.
void SetUpPrinterChannels(PrinterChannels& channels, pc::Machine& machine);

// Sends the pending bytes one BIOS call each, stopping at the first byte after which the printer
// is no longer selected; what is left is dropped. Answers one of send_result.
int SendPending(PrinterChannel& channel);

// One write: stores `bytes`, sending whenever the buffer fills, and ends with a send, so that
// everything has reached the port on return. When a send fails the rest of the write is
// dropped and the run ends with run-time error 159 or 160, reported at `where`.
void Write(PrinterChannel& channel, std::span<const std::uint8_t> bytes,
           const pc::CodeLocation& where = pc::CodeLocation::Here());
void WriteByte(PrinterChannel& channel, std::uint8_t byte,
               const pc::CodeLocation& where = pc::CodeLocation::Here());
// The print is over: the port hands on all it holds now, while the printed screen is still
// shown, so that a printer that fails ends the run there, and each print is a job of its own.
void EndPrint(PrinterChannels& channels);
// A write of `bytes` followed by CR LF.
void WriteLineEnd(PrinterChannel& channel, std::span<const std::uint8_t> bytes = {},
                  const pc::CodeLocation& where = pc::CodeLocation::Here());

}  // namespace hardcopy
