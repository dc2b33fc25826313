#pragma once

#include <termios.h>

#include <string>

namespace host {

// The signals that concern a program holding the terminal. A terminating or fatal signal
// (every signal whose default action ends the process: SIGTERM, SIGHUP, SIGINT, SIGSEGV,
// SIGUSR1, SIGALRM, the real-time signals and the rest, but the ignored SIGPIPE and SIGXFSZ)
// gives the terminal back, prints the last screen and then ends the process by the signal's
// own default action, so the parent sees the real cause; a printer command still running is
// told to stop first. One that was ignored when the
// program started stays ignored. SIGTSTP gives the terminal back before the stop;
// SIGCONT takes it again. Resizes and continues are posted to a pipe that the host's wait
// polls, so the host redraws from its own code, not from a handler.
//
// Handlers cannot take arguments, so what they need lives in one process-wide record that
// this guard fills and empties; only one guard may exist at a time.
class SignalGuard {
 public:
  struct Events {
    bool resized = false;
    bool continued = false;
  };

  // `saved` is what the terminal's modes were before the program touched them.
  SignalGuard(int terminal_fd, const termios& saved);
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // The modes of the terminal while the program holds it, and the bytes that leave and
  // re-enter the program's screen (alternate screen, cursor, colours).
  void SetProgramState(const termios& program, std::string release_bytes, std::string take_bytes);
  // Text printed to the terminal after a terminating signal has restored it.
  void PublishLastScreen(const std::string& text);

  // Readable when an event has been posted.
  int wake_fd() const;
  // The events posted since the last call; empties the pipe.
  Events TakeEvents();
};

}  // namespace host
