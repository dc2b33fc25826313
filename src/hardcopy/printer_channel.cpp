#include "hardcopy/printer_channel.h"

#include <cassert>

#include "pc/parallel_port.h"
#include "pc/program_end.h"

namespace hardcopy {
namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;

// The bytes of one write on their way into the buffer. After a failed send the rest of the
// write is dropped; Finish() sends what is left and ends the run on a failure.
class WriteInProgress {
 public:
  explicit WriteInProgress(PrinterChannel& channel) : channel_(channel) {}

  void Store(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
      if (result_ != send_result::kOk) return;
      channel_.buffer[channel_.pending++] = byte;
      if (channel_.pending == PrinterChannel::kBufferSize) result_ = SendPending(channel_);
    }
  }

  void Finish(const pc::CodeLocation& where) {
    if (result_ == send_result::kOk) result_ = SendPending(channel_);
    if (result_ != send_result::kOk) pc::RunTimeError(result_, where);
  }

 private:
  PrinterChannel& channel_;
  int result_ = send_result::kOk;
};

}  // namespace

void OpenPrinterChannel(PrinterChannel& channel, pc::Machine& machine, int port_number) {
  channel.machine = &machine;
  channel.port = static_cast<std::uint8_t>(port_number - 1);
  channel.pending = 0;
}

void SetUpPrinterChannels(PrinterChannels& channels, pc::Machine& machine) {
  OpenPrinterChannel(channels.epson, machine, 1);
  OpenPrinterChannel(channels.laser, machine, 1);
}

int SendPending(PrinterChannel& channel) {
  assert(channel.machine != nullptr && "a channel must be opened before use");
  // Only bits 4 (selected) and 5 (out of paper) count; time-out and I/O error bits with the
  // printer still selected mean the byte went out.
  std::uint8_t status = pc::printer_status::kSelected;
  for (std::size_t i = 0; i < channel.pending && (status & pc::printer_status::kSelected); ++i) {
    status = channel.machine->PrintByte(channel.port, channel.buffer[i]);
  }
  channel.pending = 0;
  if (status & pc::printer_status::kSelected) return send_result::kOk;
  if (status & pc::printer_status::kOutOfPaper) return send_result::kOutOfPaper;
  return send_result::kDeviceWriteFault;
}

void Write(PrinterChannel& channel, std::span<const std::uint8_t> bytes,
           const pc::CodeLocation& where) {
  WriteInProgress write(channel);
  write.Store(bytes);
  write.Finish(where);
}

void WriteByte(PrinterChannel& channel, std::uint8_t byte, const pc::CodeLocation& where) {
  // Every write ends by sending all it stored, so a single byte never fills the buffer.
  assert(channel.pending == 0);
  channel.buffer[channel.pending++] = byte;
  if (const int result = SendPending(channel); result != send_result::kOk) {
    pc::RunTimeError(result, where);
  }
}

void WriteLineEnd(PrinterChannel& channel, std::span<const std::uint8_t> bytes,
                  const pc::CodeLocation& where) {
  static constexpr std::uint8_t kLineEnd[] = {kCarriageReturn, kLineFeed};
  WriteInProgress write(channel);
  write.Store(bytes);
  write.Store(kLineEnd);
  write.Finish(where);
}

// Both channels lead to the same port.
void EndPrint(PrinterChannels& channels) { channels.epson.machine->EndPrintJob(); }

}  // namespace hardcopy
