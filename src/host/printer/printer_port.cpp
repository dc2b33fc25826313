#include "host/printer/printer_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/own_terminal.h"
#include "files/planted_link.h"
#include "host/printer/first_print_port.h"
#include "host/printer/print_queues.h"
#include "host/printer/printer_buffered_port.h"
#include "host/printer/printer_probe.h"
#include "host/printer/printer_sink.h"
#include "pc/program_end.h"

namespace host {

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

namespace {

// The print server's look-ups before the screen appears wait at most this long (or the
// printer's time-out, if shorter): a server that does not answer must not hold up the start.
// What they could not find out, the first print asks again, with the whole time-out.
constexpr std::uint32_t kLongestStartUpLookUpMs = 5000;

std::uint32_t StartUpLookUpMs(const PrinterSetting& setting) {
  return std::min(setting.timeout_ms, kLongestStartUpLookUpMs);
}

// Ctrl-C while the print server was asked `what` before the first screen ends the run, as
// Ctrl-C at the first prompt does; the words are for once the terminal is given back.
[[noreturn]] void EndRunGivenUpAtStart(const std::string& what) {
  throw pc::ProgramEnd(pc::kCtrlBreakStatus, "",
                       "the run was given up (Ctrl-C) while the print server was asked " + what +
                           ", before the first screen");
}

// What the print server says of `queue`, asked before the first screen through `waiter`.
QueueFacts LookUpAtStart(const std::string& queue, const PrinterSetting& setting,
                         PrinterWaiter& waiter, const std::string& what) {
  waiter.PrinterTask(PrinterWaiter::Task::kStartUp);
  QueueFacts facts = LookUpQueue(queue, waiter, StartUpLookUpMs(setting));
  waiter.PrinterIdle();
  if (facts.given_up) EndRunGivenUpAtStart(what);
  return facts;
}

// A print the user gave up (Ctrl-C) while the print server was asked where it should go: the
// run ends at its first byte, as it does when a print is given up at any of its waits.
class GivenUpPort final : public pc::ParallelPort {
 public:
  std::uint8_t PrintByte(std::uint8_t, std::uint8_t) override {
    throw pc::ProgramEnd(pc::kCtrlBreakStatus, "");
  }
  std::string FailureReason() const override {
    return "the print was given up (Ctrl-C) while the print server was asked for its default "
           "queue; nothing of it reached a print queue";
  }
};

// What the user is told when a default queue was wanted and there is none (then the queues
// there are, then `hint`), or when libcups cannot be loaded (then why not).
struct NoDefaultWords {
  std::string no_default;
  std::string hint;
  std::string no_library;
};

// The port of the print server's default queue, asked for now through `waiter` as part of
// `task`: the start (Ctrl-C ends the run) or the first print (Ctrl-C gives the print up).
std::unique_ptr<pc::ParallelPort> DefaultQueuePort(const PrinterSetting& setting,
                                                   PrinterWaiter& waiter, PrinterWaiter::Task task,
                                                   const NoDefaultWords& words) {
  // Loaded here, once for every child that speaks to the server.
  if (const std::string missing = LoadPrintServerLibrary(); !missing.empty()) {
    return std::make_unique<pc::NoPrinter>(words.no_library + missing);
  }
  waiter.PrinterTask(task);
  const DefaultQueueFacts found = LookUpDefaultQueue(waiter, StartUpLookUpMs(setting));
  waiter.PrinterIdle();
  if (found.given_up && task == PrinterWaiter::Task::kStartUp) {
    EndRunGivenUpAtStart("for its default queue (lp:)");
  }
  if (found.given_up) return std::make_unique<GivenUpPort>();
  if (found.queue.empty()) {
    return std::make_unique<pc::NoPrinter>(
        words.no_default + "; printers here: " + found.queue_list + "; " + words.hint);
  }
  return std::make_unique<BufferedPrinterPort>(MakeQueueSink(found.queue, found.facts), waiter,
                                               setting.timeout_ms);
}

}  // namespace

std::unique_ptr<pc::ParallelPort> MakePrinterPort(const PrinterSetting& setting,
                                                  PrinterWaiter& waiter) {
  using Kind = PrinterSetting::Kind;
  const auto port = [&](std::unique_ptr<PrinterSink> sink) {
    return std::make_unique<BufferedPrinterPort>(std::move(sink), waiter, setting.timeout_ms);
  };
  switch (setting.kind) {
    case Kind::kPath:
      return port(MakeFileSink(setting.path));
    case Kind::kCommand:
      return port(MakeCommandSink(setting.command));
    case Kind::kTcp:
      return port(MakeTcpSink(setting.host, setting.port));
    case Kind::kQueue: {
      if (setting.queue.empty()) {
        return DefaultQueuePort(setting, waiter, PrinterWaiter::Task::kStartUp,
                                {"lp: there is no default print queue",
                                 "set KELVORAN_LPT1=lp:QUEUE to print on one", "lp: "});
      }
      // Loaded here, once for every child that speaks to the server.
      std::string unusable = LoadPrintServerLibrary();
      const QueueFacts facts = unusable.empty() ? LookUpAtStart(setting.queue, setting, waiter,
                                                                "about lp:" + setting.queue)
                                                : QueueFacts();
      return port(MakeQueueSink(setting.queue, facts, std::move(unusable)));
    }
    case Kind::kProbe:
      if (const std::optional<std::string> device = ProbePrinterDevice(kPrinterDevices)) {
        return port(MakeFileSink(*device));
      }
      // The setting is kept by value: the port outlives the settings it was made from. The
      // question is part of the first print, so its wait is the print's: Ctrl-C gives it up.
      return std::make_unique<FirstPrintPort>([setting, &waiter] {
        return DefaultQueuePort(
            setting, waiter, PrinterWaiter::Task::kPrint,
            {"no printer device could be opened (/dev/usb/lp0, /dev/lp0) and there is no "
             "default print queue",
             "set KELVORAN_LPT1 to lp:QUEUE, a file, |command or tcp:HOST:PORT",
             "no printer device could be opened (/dev/usb/lp0, /dev/lp0), and no print queue "
             "can be used: "});
      });
    case Kind::kNone:
      break;
  }
  return std::make_unique<pc::NoPrinter>(
      "there is no printer (KELVORAN_LPT1=none); set it to lp:QUEUE, a file, |command or "
      "tcp:HOST:PORT to print");
}

bool CheckPrinterPath(const PrinterSetting& setting, std::string& error) {
  if (setting.kind != PrinterSetting::Kind::kPath) return true;
  if (files::IsOwnTerminal(setting.path)) {
    error = "KELVORAN_LPT1=" + setting.path +
            " is the terminal the program runs in: that is the screen, not a printer";
    return false;
  }
  const std::filesystem::path path(setting.path);
  std::error_code status_error;
  if (setting.path.starts_with("/dev/")) {
    const std::filesystem::path folder = path.parent_path();
    if (std::filesystem::is_directory(path, status_error) ||
        (std::filesystem::exists(folder, status_error) &&
         !std::filesystem::is_directory(folder, status_error))) {
      error = "KELVORAN_LPT1=" + setting.path + ": no such device";
      return false;
    }
    return true;
  }
  if (files::IsPlantedLink(setting.path)) {
    error = "KELVORAN_LPT1=" + setting.path + " " + files::kPlantedLinkWords;
    return false;
  }
  const bool exists = std::filesystem::exists(path, status_error);
  if (status_error) {
    error = "KELVORAN_LPT1=" + setting.path + ": " + status_error.message();
    return false;
  }
  if (exists && std::filesystem::is_directory(path, status_error)) {
    error = "KELVORAN_LPT1=" + setting.path + " is a folder, not a file to print into";
    return false;
  }
  // A file is appended to; one that is not there yet is made in its folder.
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const std::filesystem::path& checked = exists ? path : folder;
  if (access(checked.c_str(), exists ? W_OK : W_OK | X_OK) != 0) {
    error = "KELVORAN_LPT1=" + setting.path + " cannot be written: " +
            (exists ? std::string(std::strerror(errno))
                    : "folder " + folder.string() + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

bool CheckPathIsNoQueueName(const PrinterSetting& setting, PrinterWaiter& waiter,
                            std::string& error) {
  if (setting.kind != PrinterSetting::Kind::kPath || setting.path.find('/') != std::string::npos) {
    return true;
  }
  std::error_code status_error;
  if (std::filesystem::exists(std::filesystem::symlink_status(setting.path, status_error))) {
    return true;
  }
  const std::string named = EscapedForMessage(setting.path);
  if (!LookUpAtStart(setting.path, setting, waiter,
                     "whether KELVORAN_LPT1=" + named + " is a print queue's name")
           .exists) {
    return true;
  }
  error =
      "KELVORAN_LPT1=" + named +
      " would print into a file of that name, but it is a print queue's: did you mean lp:" + named +
      "?";
  return false;
}

}  // namespace host
