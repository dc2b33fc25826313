#pragma once

#include <stdexcept>
#include <string>

namespace pc {

// Where in the program a call was made: filled in by the compiler at the call site. (Our own
// small type: std::source_location is not available with every compiler this builds with.)
struct CodeLocation {
  const char* file = "";
  unsigned line = 0;
  static constexpr CodeLocation Here(const char* file = __builtin_FILE(),
                                     unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

// The end of the run. Thrown wherever the program ends (a normal halt, Ctrl-Break, a run-time
// error) and caught only where the host is shut down, so the terminal is always restored.
class ProgramEnd : public std::exception {
 public:
  ProgramEnd(int status, std::string report, std::string last_message = {})
      : status_(status), report_(std::move(report)), last_message_(std::move(last_message)) {}
  int status() const { return status_; }
  // The run-time error report ("Runtime error 159 at 0001:02A4."), empty for a normal end.
  const std::string& report() const { return report_; }
  // The message the program showed (and erased) just before it ended, for the host to leave
  // readable once the screen is gone; empty when none.
  const std::string& last_message() const { return last_message_; }
  const char* what() const noexcept override { return report_.c_str(); }

 private:
  int status_;
  std::string report_;
  std::string last_message_;
};

// The exit status of a run ended by Ctrl-Break (Ctrl-C on the terminal).
constexpr int kCtrlBreakStatus = 255;

// Ends the run with an exit status and no report; `last_message` is the message shown last.
[[noreturn]] void Halt(int status, std::string last_message = {});

// Run-time error numbers the program raises.
namespace runtime_error {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kFileAccessDenied = 5;
constexpr int kDiskReadError = 100;
constexpr int kPrinterOutOfPaper = 159;
constexpr int kDeviceWriteFault = 160;
}  // namespace runtime_error

// "Runtime error <code> at <segment>:<offset>." The code location is derived from the source
// position of the failing call, so the same fault always gives the same address.
std::string RunTimeErrorReport(int code, const CodeLocation& where);

// Ends the run with the run-time error report; the code is also the exit status.
[[noreturn]] void RunTimeError(int code, const CodeLocation& where = CodeLocation::Here());

}  // namespace pc
