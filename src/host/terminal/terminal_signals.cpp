#include "host/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <vector>

#include "host/printer/printer_command_group.h"
#include "host/terminal/write_all.h"
#include "host/terminating_signals.h"

namespace host {
namespace {

constexpr std::array kJobSignals{SIGTSTP, SIGCONT, SIGWINCH};

constexpr char kResizedEvent = 'R';
constexpr char kContinuedEvent = 'C';

// Everything a handler reads. Strings are written only while no handler can read them: the
// last-screen text has two slots, and the handler reads the one that is not being written.
struct SignalState {
  int terminal_fd = -1;
  termios saved{};
  termios program{};
  bool has_program = false;
  std::string release_bytes;
  std::string take_bytes;
  std::array<std::string, 2> last_screen;
  std::atomic<int> shown_screen{-1};
  int wake_pipe[2] = {-1, -1};
  std::array<struct sigaction, NSIG> previous_terminating{};
  std::array<bool, NSIG> caught{};
  std::array<struct sigaction, kJobSignals.size()> previous_job{};
};

std::atomic<SignalState*> g_state{nullptr};

void Post(const SignalState& state, char event) {
  const int saved_errno = errno;
  WriteAll(state.wake_pipe[1], std::string_view(&event, 1), WhenFull::kGiveUp);
  errno = saved_errno;
}

// Async-signal-safe: only write(2) and tcsetattr(3).
void Release(const SignalState& state) {
  WriteAll(state.terminal_fd, state.release_bytes, WhenFull::kGiveUp);
  tcsetattr(state.terminal_fd, TCSADRAIN, &state.saved);
}

void Take(const SignalState& state) {
  if (state.has_program) tcsetattr(state.terminal_fd, TCSADRAIN, &state.program);
  WriteAll(state.terminal_fd, state.take_bytes, WhenFull::kGiveUp);
}

void OnTerminatingSignal(int signal_number) {
  if (const SignalState* state = g_state.load()) {
    Release(*state);
    const int shown = state->shown_screen.load();
    if (shown >= 0) {
      const std::string& text = state->last_screen[static_cast<std::size_t>(shown)];
      WriteAll(state->terminal_fd, text, WhenFull::kGiveUp);
    }
  }
  // A printer command in a group of its own would outlive the program; the terminal is given
  // back first, as stopping it may take a second.
  StopPrinterCommandGroup();
  ReRaiseWithDefault(signal_number);
}

void InstallJobHandler(int signal_number);

void OnJobSignal(int signal_number) {
  const int saved_errno = errno;
  if (const SignalState* state = g_state.load()) {
    if (signal_number == SIGTSTP) {
      Release(*state);
      ReRaiseWithDefault(SIGTSTP);  // stops here until SIGCONT
      InstallJobHandler(SIGTSTP);
      // In an orphaned process group the kernel discards the stop, and no SIGCONT follows:
      // take the terminal again here, which after a real stop the SIGCONT handler has done.
      Take(*state);
      Post(*state, kContinuedEvent);
    } else if (signal_number == SIGCONT) {
      Take(*state);
      Post(*state, kContinuedEvent);
    } else {
      Post(*state, kResizedEvent);
    }
  }
  errno = saved_errno;
}

void InstallJobHandler(int signal_number) {
  struct sigaction action {};
  action.sa_handler = OnJobSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

SignalGuard::SignalGuard(int terminal_fd, const termios& saved) {
  auto* state = new SignalState;
  state->terminal_fd = terminal_fd;
  state->saved = saved;
  if (pipe2(state->wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    state->wake_pipe[0] = state->wake_pipe[1] = -1;
  }
  SignalState* expected = nullptr;
  const bool first = g_state.compare_exchange_strong(expected, state);
  assert(first && "only one SignalGuard at a time");
  (void)first;

  for (const int signal_number : TerminatingSignals()) {
    const auto index = static_cast<std::size_t>(signal_number);
    state->caught[index] =
        CatchUnlessIgnored(signal_number, OnTerminatingSignal, state->previous_terminating[index]);
  }
  for (std::size_t i = 0; i < kJobSignals.size(); ++i) {
    sigaction(kJobSignals[i], nullptr, &state->previous_job[i]);
    InstallJobHandler(kJobSignals[i]);
  }
}

SignalGuard::~SignalGuard() {
  SignalState* state = g_state.load();
  for (const int signal_number : TerminatingSignals()) {
    const auto index = static_cast<std::size_t>(signal_number);
    if (state->caught[index])
      sigaction(signal_number, &state->previous_terminating[index], nullptr);
  }
  for (std::size_t i = 0; i < kJobSignals.size(); ++i) {
    sigaction(kJobSignals[i], &state->previous_job[i], nullptr);
  }
  g_state.store(nullptr);
  for (const int fd : state->wake_pipe) {
    if (fd >= 0) close(fd);
  }
  delete state;
}

void SignalGuard::SetProgramState(const termios& program, std::string release_bytes,
                                  std::string take_bytes) {
  // Block the handlers while the strings they read are replaced.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  SignalState* state = g_state.load();
  state->program = program;
  state->has_program = true;
  state->release_bytes = std::move(release_bytes);
  state->take_bytes = std::move(take_bytes);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void SignalGuard::PublishLastScreen(const std::string& text) {
  SignalState* state = g_state.load();
  const int next = state->shown_screen.load() == 0 ? 1 : 0;
  state->last_screen[static_cast<std::size_t>(next)] = text;
  state->shown_screen.store(next);
}

int SignalGuard::wake_fd() const { return g_state.load()->wake_pipe[0]; }

SignalGuard::Events SignalGuard::TakeEvents() {
  Events events;
  char buffer[64];
  for (;;) {
    const ssize_t got = read(wake_fd(), buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == kResizedEvent) events.resized = true;
      if (buffer[i] == kContinuedEvent) events.continued = true;
    }
  }
  return events;
}

}  // namespace host
