// kelvoran-plot: the scatter plot program on an emulated PC in this terminal, or on keys piped
// in when standard input is no terminal.

#include <getopt.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/program.h"
#include "host/headless/no_terminal.h"
#include "host/headless/pipe_host.h"
#include "host/host_settings.h"
#include "host/printer/printer_command_group.h"
#include "host/printer/printer_port.h"
#include "host/terminal/last_screen.h"
#include "host/terminal/terminal_host.h"
#include "host/typed_name.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/program_end.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kWriteFailedStatus = 1;
constexpr int kInternalErrorStatus = 70;
constexpr const char* kName = "kelvoran-plot";
constexpr const char* kVersion =
    "kelvoran-plot 1.1.0\n"
    "Copyright (C) 2026 The kelvoran-plot authors\n"
    "License: MIT (Expat) <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// One line on standard error, its control characters escaped: a value or a file name in it
// must never act on the terminal.
void Complain(const std::string& line) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kName, host::EscapedForMessage(line).c_str());
}

// A fault in the command line: the fault, then where to read how it goes.
int UsageFault(const std::string& line) {
  Complain(line);
  std::fprintf(stderr, "Try '%s --help' for more information.\n", kName);
  return kUsageStatus;
}

// Standard output written and flushed without a fault (a full disk, a closed pipe).
bool Flushed() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

bool PrintUsage() {
  std::fputs(
      "Usage: kelvoran-plot [OPTION] [FILE]\n"
      "Draws a scatter plot of a KELVORAN DATA file and prints it. The program asks\n"
      "for the file and the plot settings on its screen; a FILE given answers the\n"
      "first question as if typed.\n"
      "  -h, --help  this text\n"
      "  --version   the version\n"
      "\n"
      "With standard input not a terminal, the keys are read from it (a script: CR\n"
      "or LF is Enter, ESC [ A an arrow key, ESC alone Escape); nothing is shown while\n"
      "it runs, and the last screen is written to standard output at the end. A\n"
      "script that ends before the run does ends it with status 255; a data file\n"
      "refused for a fault in it, with status 65.\n"
      "\n",
      stdout);
  std::fputs(host::HostSettingsHelp(), stdout);
  std::fputs("\nReport bugs to: " KELVORAN_BUG_ADDRESS "\n", stdout);
  return Flushed();
}

// What the command line asks for: the run to go on (with the keys that type FILE, if one was
// given) or to end now with an exit status.
struct CommandLine {
  std::optional<int> status;
  std::string typed_first;
};

// The options, the GNU way.
CommandLine HandleOptions(int argc, char** argv) {
  constexpr int kVersionOption = 256;
  static const option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                    {"version", no_argument, nullptr, kVersionOption},
                                    {nullptr, 0, nullptr, 0}};
  opterr = 0;  // our own messages, in our own form
  bool help = false;
  bool version = false;
  for (;;) {
    const int option = getopt_long(argc, argv, "h", kOptions, nullptr);
    if (option == -1) break;
    if (option == 'h') {
      help = true;
    } else if (option == kVersionOption) {
      version = true;
    } else {
      // A short option is named by its letter; a long one (unknown, or given a value it does
      // not take) is the word just passed.
      const bool short_option = optopt > 0 && optopt < 0x80 && optopt != 'h';
      if (short_option) {
        return {UsageFault(std::string("invalid option -- '") + static_cast<char>(optopt) + "'"),
                {}};
      }
      return {UsageFault(std::string("unrecognized option '") + argv[optind - 1] + "'"), {}};
    }
  }
  if (argc - optind > 1) {
    return {UsageFault(std::string("extra operand '") + argv[optind + 1] + "'"), {}};
  }
  if (help) return {PrintUsage() ? 0 : kWriteFailedStatus, {}};
  if (version) {
    std::fputs(kVersion, stdout);
    return {Flushed() ? 0 : kWriteFailedStatus, {}};
  }
  if (optind == argc) return {};
  std::string error;
  const auto keys = host::KeysTypingName(argv[optind], app::kFileNameCapacity, error);
  if (!keys) return {UsageFault(std::string("the file name '") + argv[optind] + "' " + error), {}};
  return {std::nullopt, *keys};
}

struct RunEnd {
  int status = 0;
  std::string report;
  std::string last_message;
};

RunEnd Run(pc::Machine& machine) {
  RunEnd end;
  try {
    app::RunProgram(machine);
  } catch (const pc::ProgramEnd& program_end) {
    end = {program_end.status(), program_end.report(), program_end.last_message()};
  }
  // Whatever the printer still holds goes out now; a failure here is the run's end as well.
  try {
    machine.EndPrintJob();
  } catch (const pc::ProgramEnd& printer_end) {
    if (end.report.empty()) end = {printer_end.status(), printer_end.report(), {}};
  }
  return end;
}

// What stays below the last screen once it is shown: the run-time error report, what happened
// to the printer, the message the program showed last. Answers the run's exit status.
int ReportEnd(const RunEnd& end, const pc::ParallelPort& printer) {
  if (!end.report.empty()) std::printf("%s\n", end.report.c_str());
  if (end.status == pc::runtime_error::kPrinterOutOfPaper ||
      end.status == pc::runtime_error::kDeviceWriteFault || end.status == pc::kCtrlBreakStatus) {
    // The PC only says which error; the host can say what happened to the printer (a line
    // each, the printer command's own words after the first).
    std::istringstream why(printer.FailureReason());
    for (std::string line; std::getline(why, line);) Complain("printer: " + line);
  }
  if (!end.last_message.empty()) Complain(end.last_message);
  std::istringstream notes(printer.Notes());
  for (std::string line; std::getline(notes, line);) Complain("printer: " + line);
  return end.status;
}

bool Utf8Locale() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// The last screen for standard output after a piped run: plain text into a file or a pipe,
// with its colours when it is a terminal.
std::string PipedLastScreen(const pc::TextVideo& text, host::ColourSetting colour) {
  const host::Charset charset = Utf8Locale() ? host::Charset::kUtf8 : host::Charset::kAscii;
  if (!isatty(STDOUT_FILENO)) return host::LastScreenPlainText(text, charset);
  const char* colour_term = std::getenv("COLORTERM");
  const bool direct = colour_term != nullptr && (std::string_view(colour_term) == "truecolor" ||
                                                 std::string_view(colour_term) == "24bit");
  picture::TerminalColourAbility ability;
  ability.colours = direct ? 1 << 24 : 16;
  ability.direct = direct;
  if (colour == host::ColourSetting::kMonochrome) ability.colours = 0;
  return host::LastScreenText(text, picture::PlanColours(ability), charset);
}

int RunPiped(const host::HostSettings& settings, const std::string& typed_first) {
  // No terminal to give back, but a printer command must not outlive the run.
  host::StopPrinterCommandOnTerminatingSignals();
  if (host::LikelySshWithoutTerminal(host::ReadProcessEnvironment)) {
    Complain(
        "no terminal: the keys are read from standard input and nothing is shown; "
        "'ssh -t' gives the screen");
  }
  host::PlainPrinterWaiter printer_waiter;
  std::string error;
  if (!host::CheckPathIsNoQueueName(settings.printer, printer_waiter, error)) {
    Complain(error);
    return kUsageStatus;
  }
  const std::unique_ptr<pc::ParallelPort> printer =
      host::MakePrinterPort(settings.printer, printer_waiter);
  pc::VirtualClock clock;
  host::PipeHost pipe(STDIN_FILENO, clock, typed_first);
  pc::Machine machine(pipe, *printer, clock, settings.display);
  RunEnd end;
  try {
    end = Run(machine);
  } catch (const std::exception& failure) {
    Complain(std::string("internal error: ") + failure.what());
    return kInternalErrorStatus;
  }
  std::fputs(PipedLastScreen(machine.text, settings.colour).c_str(), stdout);
  if (!pipe.stopped_at().empty()) Complain("the keys ran out at " + pipe.stopped_at());
  const int status = ReportEnd(end, *printer);
  return Flushed() || status != 0 ? status : kWriteFailedStatus;
}

int RunInTerminal(const host::HostSettings& settings, const std::string& typed_first) {
  if (!isatty(STDOUT_FILENO)) {
    Complain("standard output must be a terminal when standard input is one");
    return kUsageStatus;
  }
  std::string error;
  host::TerminalOptions options;
  options.graphics = settings.graphics;
  options.colour = settings.colour;
  auto terminal = host::TerminalHost::Open(options, error);
  if (!terminal) {
    Complain(error);
    return kUsageStatus;
  }
  terminal->TypeFirst(typed_first);
  // The terminal watches the keyboard while the printer keeps the program waiting, the print
  // server's questions before the first screen included: Ctrl-C there ends the run.
  std::unique_ptr<pc::ParallelPort> printer;
  try {
    if (!host::CheckPathIsNoQueueName(settings.printer, *terminal, error)) {
      terminal.reset();
      Complain(error);
      return kUsageStatus;
    }
    printer = host::MakePrinterPort(settings.printer, *terminal);
  } catch (const pc::ProgramEnd& given_up) {
    // Nothing was shown yet to leave on the terminal.
    terminal.reset();
    Complain("printer: " + given_up.last_message());
    return given_up.status();
  }
  pc::RealClock clock;
  pc::Machine machine(*terminal, *printer, clock, settings.display);

  RunEnd end;
  try {
    end = Run(machine);
  } catch (const std::exception& failure) {
    terminal->Shutdown(machine.text);
    Complain(std::string("internal error: ") + failure.what());
    return kInternalErrorStatus;
  }
  terminal->Shutdown(machine.text);
  if (!terminal->StartNote().empty()) Complain(terminal->StartNote());
  return ReportEnd(end, *printer);
}

}  // namespace

int main(int argc, char** argv) {
  // The options first: --version and --help need no locale, and start quickest without.
  const CommandLine command_line = HandleOptions(argc, argv);
  if (command_line.status) return *command_line.status;

  std::setlocale(LC_ALL, "");
  std::string error;
  const auto settings = host::ReadHostSettings(host::ReadProcessEnvironment, error);
  if (!settings) {
    Complain(error);
    return kUsageStatus;
  }
  if (!host::CheckPrinterPath(settings->printer, error)) {
    Complain(error);
    return kUsageStatus;
  }
  // A printer command that exits early, or a printer file that grows past the file size
  // limit, must give the printer port an error to report, not end the program by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  if (!isatty(STDIN_FILENO)) return RunPiped(*settings, command_line.typed_first);
  return RunInTerminal(*settings, command_line.typed_first);
}
