/*
 * Picks the port for a printer setting: a path, command or network address gets its own sink
 * behind a BufferedPrinterPort, and a probe looks for a device to use as a path.
 */
#include "host/printer_port.h"

#include <fcntl.h>
#include <unistd.h>

#include "host/printer_buffered_port.h"
#include "host/printer_probe.h"
#include "host/printer_sink.h"

namespace host {

// The first candidate that opens for writing wins. It is closed at once, as the file sink opens
// the path itself; without O_CREAT a missing path is skipped, not created.
std::optional<std::string> ProbePrinterDevice(std::span<const char* const> candidates) {
  for (const char* path : candidates) {
    // O_NONBLOCK: an idle printer must not hold up the start of the program.
    const int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
      return std::string(path);
    }
  }
  return std::nullopt;
}

std::unique_ptr<pc::ParallelPort> MakePrinterPort(const PrinterSetting& setting) {
  using Kind = PrinterSetting::Kind;
  switch (setting.kind) {
    case Kind::kPath:
      return std::make_unique<BufferedPrinterPort>(MakeFileSink(setting.path));
    case Kind::kCommand:
      return std::make_unique<BufferedPrinterPort>(MakeCommandSink(setting.command));
    case Kind::kTcp:
      return std::make_unique<BufferedPrinterPort>(MakeTcpSink(setting.host, setting.port));
    case Kind::kProbe:
      if (const std::optional<std::string> device = ProbePrinterDevice(kPrinterDevices)) {
        return std::make_unique<BufferedPrinterPort>(MakeFileSink(*device));
      }
      // No candidate opened, so the result is NoPrinter.
      break;
    case Kind::kNone:
      break;
  }
  return std::make_unique<pc::NoPrinter>();
}

}  // namespace host
