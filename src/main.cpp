// kelvoran-plot: the scatter plot program on an emulated PC in this terminal.

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.h"
#include "host/host_settings.h"
#include "host/printer_port.h"
#include "host/terminal/terminal_host.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/program_end.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr const char* kName = "kelvoran-plot";
constexpr const char* kVersion = "kelvoran-plot 1.1.0\n";

void PrintUsage() {
  std::fputs(
      "Usage: kelvoran-plot\n"
      "Draws a scatter plot of a KELVORAN DATA file and prints it. The program takes no\n"
      "arguments: it asks for the file and the plot settings on its screen.\n"
      "  --help     this text\n"
      "  --version  the version\n"
      "\n",
      stdout);
  std::fputs(host::HostSettingsHelp(), stdout);
}

struct RunEnd {
  int status = 0;
  std::string report;
};

RunEnd Run(pc::Machine& machine) {
  RunEnd end;
  try {
    app::RunProgram(machine);
  } catch (const pc::ProgramEnd& program_end) {
    end = {program_end.status(), program_end.report()};
  }
  // Whatever the printer still holds goes out now; a failure here is the run's end as well.
  try {
    machine.EndPrintJob();
  } catch (const pc::ProgramEnd& printer_end) {
    if (end.report.empty()) end = {printer_end.status(), printer_end.report()};
  }
  return end;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments first: --version and --help need no locale, and start quickest without.
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") {
      PrintUsage();
      return 0;
    }
    if (argc == 2 && argument == "--version") {
      std::fputs(kVersion, stdout);
      return 0;
    }
    std::fprintf(stderr, "%s: takes no arguments (see --help)\n", kName);
    return kUsageStatus;
  }

  std::setlocale(LC_ALL, "");
  std::string error;
  const auto settings = host::ReadHostSettings(host::ReadProcessEnvironment, error);
  if (!settings) {
    std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
    return kUsageStatus;
  }
  if (!host::CheckPrinterPath(settings->printer, error)) {
    std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
    return kUsageStatus;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: standard input and output must be a terminal\n", kName);
    return kUsageStatus;
  }
  // A printer command that exits early must give the printer port an error to report, not
  // end the program by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);

  const std::unique_ptr<pc::ParallelPort> printer = host::MakePrinterPort(settings->printer);
  host::TerminalOptions options;
  options.graphics = settings->graphics;
  const char* no_color = std::getenv("NO_COLOR");
  options.monochrome = no_color != nullptr && *no_color != '\0';
  const auto terminal = host::TerminalHost::Open(options, error);
  if (!terminal) {
    std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
    return kUsageStatus;
  }
  pc::RealClock clock;
  pc::Machine machine(*terminal, *printer, clock, settings->display);

  RunEnd end;
  try {
    end = Run(machine);
  } catch (const std::exception& failure) {
    terminal->Shutdown(machine.text);
    std::fprintf(stderr, "%s: internal error: %s\n", kName, failure.what());
    return 70;
  }
  terminal->Shutdown(machine.text);
  if (!end.report.empty()) std::printf("%s\n", end.report.c_str());
  if (end.status == pc::runtime_error::kPrinterOutOfPaper ||
      end.status == pc::runtime_error::kDeviceWriteFault) {
    // The PC only says which error; the host can say what happened to the printer.
    if (const std::string why = printer->FailureReason(); !why.empty()) {
      std::fflush(stdout);
      std::fprintf(stderr, "%s: printer: %s\n", kName, why.c_str());
    }
  }
  return end.status;
}
