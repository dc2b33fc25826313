#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "host/printer/printer_command_group.h"
#include "host/printer/printer_sink.h"

extern char** environ;

namespace host {
namespace {

// How often a wait looks whether the command has ended, where the kernel cannot say so
// through a process descriptor.
constexpr std::uint64_t kCheckMs = 200;
// How long a command that is told to stop (SIGTERM) gets before it is killed.
constexpr std::chrono::milliseconds kStopWait{1000};
// How long what was killed (SIGKILL) gets to be gone before the program goes on.
constexpr std::chrono::milliseconds kKilledWait{500};
// How much of the command's standard error is kept (its end), and how many of its last lines
// reach the failure report.
constexpr std::size_t kErrorTailBytes = 4096;
constexpr std::size_t kErrorLines = 3;
constexpr std::size_t kErrorLineLength = 200;

// One job is one run of `sh -c command` in a process group of its own, with the job on its
// standard input, its output discarded and its standard error kept in a pipe (so that it never
// reaches the screen, and its last lines can explain a failure). The program keeps a read end
// of the input pipe open for the whole job: writes then never meet a pipe without a reader (no
// SIGPIPE, no EPIPE), and at the end of the job the bytes still unread in the pipe tell whether
// the command went away without taking all of its job, and, while it runs, whether it is still
// taking any. A command that fails to start, exits non-zero, dies of a signal or leaves bytes
// unread is a write fault; one that takes nothing for the time-out has timed out.
class CommandSink final : public PrinterSink {
 public:
  explicit CommandSink(std::string command) : command_(std::move(command)) {}
  ~CommandSink() override {
    if (pid_ >= 0) Abandon();
  }

  SinkResult Begin() override {
    StartCount();
    error_tail_.clear();
    int input[2];
    int errors[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
      return FailedWithErrno(errno, "cannot start the printer command");
    }
    // Only the program's ends are non-blocking: the command's standard input and error are
    // as any program expects them, and a command that writes much blocks, not fails.
    if (pipe2(errors, O_CLOEXEC) != 0) {
      const int error = errno;
      close(input[0]);
      close(input[1]);
      return FailedWithErrno(error, "cannot start the printer command");
    }
    spare_read_fd_ = input[0];
    input_fd_ = input[1];
    error_fd_ = errors[0];
    fcntl(error_fd_, F_SETFL, fcntl(error_fd_, F_GETFL) | O_NONBLOCK);
    const int spawned = Spawn(errors[1]);
    close(errors[1]);
    if (spawned != 0) {
      CloseFds();
      return FailedWithErrno(spawned, "cannot start /bin/sh for the printer command");
    }
    fcntl(input_fd_, F_SETFL, fcntl(input_fd_, F_GETFL) | O_NONBLOCK);
    return SinkResult::kOk;
  }

  SinkResult Write(std::span<const std::uint8_t> bytes) override {
    return HandOnAll(
        bytes, "the printer command's input",
        [this](auto rest) { return write(input_fd_, rest.data(), rest.size()); },
        [this](const PrinterTimeOut& time_out) {
          // The pipe is full: the command is slow, or gone and its job can never be read.
          if (CommandEnded()) return Failed(SinkResult::kFault, WhyNotClean(/*unread=*/1));
          pollfd fds[] = {{input_fd_, POLLOUT, 0}, {pid_fd_, POLLIN, 0}, {error_fd_, POLLIN, 0}};
          const SinkResult waited = Await(fds, time_out, Name(), waiter().NowMs() + kCheckMs);
          DrainErrors();
          return waited;
        });
  }

  SinkResult End() override {
    if (pid_ < 0) return SinkResult::kOk;
    // End of input for the command: it now finishes the job.
    close(input_fd_);
    input_fd_ = -1;
    PrinterTimeOut time_out = StartTimeOut();
    int unread = Unread();
    while (!CommandEnded()) {
      pollfd fds[] = {{pid_fd_, POLLIN, 0}, {error_fd_, POLLIN, 0}};
      const SinkResult waited = Await(fds, time_out, Name(), waiter().NowMs() + kCheckMs);
      DrainErrors();
      if (waited != SinkResult::kOk) return waited;
      // A command still reading its input is still working (a slow printer behind it).
      if (const int now_unread = Unread(); now_unread < unread) {
        unread = now_unread;
        time_out.Progress();
      }
    }
    DrainErrors();
    const std::string why = WhyNotClean(Unread());
    GroupLeft();  // reaps what the command started and has ended; the rest may go on
    CloseFds();
    pid_ = -1;
    SetPrinterCommandGroup(0);
    return why.empty() ? SinkResult::kOk : Failed(SinkResult::kFault, why);
  }

  std::string Abandon() override {
    const bool stopped = pid_ >= 0 && !ended_;
    if (pid_ >= 0) Stop();
    CloseFds();
    pid_ = -1;
    SetPrinterCommandGroup(0);
    const std::string fate = SentWords(sent());
    return stopped ? "the printer command was stopped; " + fate : fate;
  }

 private:
  std::string Name() const {
    constexpr std::size_t kLongest = 60;
    const std::string shown =
        command_.size() > kLongest ? command_.substr(0, kLongest) + "..." : command_;
    return "the printer command \"" + shown + "\"";
  }

  // Empty for a run that took its whole job and exited with status 0; a signal or a failing
  // status is told before unread bytes, as the likelier cause. The command's last words on
  // its standard error follow, a line each.
  std::string WhyNotClean(int unread) const {
    std::string why;
    if (wait_status_ == -1) {
      why = "the printer command could not be waited for";
    } else if (WIFSIGNALED(wait_status_)) {
      why = "the printer command was killed by signal " + std::to_string(WTERMSIG(wait_status_));
    } else if (WIFEXITED(wait_status_) && WEXITSTATUS(wait_status_) != 0) {
      why = "the printer command exited with status " + std::to_string(WEXITSTATUS(wait_status_));
    } else if (unread != 0) {
      why = "the printer command ended before it had read its whole job";
    } else {
      return {};
    }
    for (const std::string& line : ErrorLines()) why += "\n" + line;
    return why;
  }

  // 0, or the error number of a failed start.
  int Spawn(int error_write_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, spare_read_fd_, STDIN_FILENO);
    // The terminal belongs to the program's screen: what the command says would scribble on it.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, error_write_fd, STDERR_FILENO);
    // Nothing of the program's own reaches the command, whoever opened it.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The command starts in a process group of its own (so that it can be stopped with all it
    // started), with no signal blocked and SIGPIPE and SIGXFSZ at their defaults, whatever the
    // host has set for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* argv[] = {shell, option, command_.data(), nullptr};
    // What the command starts and leaves behind comes to the program (not to init), so that
    // a stopped command's whole group can be waited for.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    ReapLeftPrinterProcesses();
    // The reaper must know the command before it can end, or it would take its status.
    sigset_t child_ended;
    sigset_t before;
    sigemptyset(&child_ended);
    sigaddset(&child_ended, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child_ended, &before);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    if (spawned == 0) SetPrinterCommandGroup(pid);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return spawned;
    pid_ = pid;
    ended_ = false;
    wait_status_ = 0;
    // Without a process descriptor (an old kernel) the waits look every kCheckMs instead.
    // (The C library's own wrapper is not usable from C++ with every version of its header.)
    pid_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return 0;
  }

  bool CommandEnded() {
    if (ended_) return true;
    const pid_t waited = waitpid(pid_, &wait_status_, WNOHANG);
    if (waited == pid_) ended_ = true;
    if (waited < 0 && errno != EINTR) {
      wait_status_ = -1;
      ended_ = true;
    }
    return ended_;
  }

  // SIGTERM to the command's whole group (and SIGCONT, in case it stopped itself at the
  // terminal), then SIGKILL if it, or anything it started, has not ended soon after.
  void Stop() {
    kill(-pid_, SIGTERM);
    kill(-pid_, SIGCONT);
    // On the real clock: the headless host's clock stands still here.
    const auto give_up = std::chrono::steady_clock::now() + kStopWait;
    while (std::chrono::steady_clock::now() < give_up && (!CommandEnded() || GroupLeft())) {
      pollfd ended{ended_ ? -1 : pid_fd_, POLLIN, 0};
      poll(&ended, 1, 10);
    }
    if (!ended_ || GroupLeft()) {
      kill(-pid_, SIGKILL);
      while (!ended_ && waitpid(pid_, &wait_status_, 0) < 0 && errno == EINTR) {
      }
      ended_ = true;
      // The killed end at once, unless the kernel holds one (a write to a stuck device).
      const auto killed_by = std::chrono::steady_clock::now() + kKilledWait;
      while (GroupLeft() && std::chrono::steady_clock::now() < killed_by) poll(nullptr, 0, 10);
    }
  }

  // Whether processes of the command's group live on once the command itself has ended, the
  // ended ones reaped. What the command started is the program's to wait for when the command
  // ends first: the program is their subreaper.
  bool GroupLeft() const {
    for (;;) {
      const pid_t waited = waitpid(-pid_, nullptr, WNOHANG);
      if (waited > 0 || (waited < 0 && errno == EINTR)) continue;
      return waited == 0;
    }
  }

  int Unread() const {
    int unread = 0;
    if (ioctl(spare_read_fd_, FIONREAD, &unread) != 0) unread = -1;
    return unread;
  }

  void DrainErrors() {
    if (error_fd_ < 0) return;
    char chunk[1024];
    for (;;) {
      const ssize_t got = read(error_fd_, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      error_tail_.append(chunk, static_cast<std::size_t>(got));
      if (error_tail_.size() > kErrorTailBytes) {
        error_tail_.erase(0, error_tail_.size() - kErrorTailBytes);
      }
    }
  }

  // The last lines of what the command said, with anything that could act on a terminal taken
  // out.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    std::string line;
    const auto keep = [&] {
      if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
      line.clear();
    };
    for (const char c : error_tail_) {
      if (c == '\n') {
        keep();
      } else if (line.size() < kErrorLineLength) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? ' ' : c;
      }
    }
    keep();
    if (lines.size() > kErrorLines) lines.erase(lines.begin(), lines.end() - kErrorLines);
    return lines;
  }

  void CloseFds() {
    for (int* fd : {&spare_read_fd_, &input_fd_, &error_fd_, &pid_fd_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  std::string command_;
  pid_t pid_ = -1;
  int pid_fd_ = -1;
  int spare_read_fd_ = -1;
  int input_fd_ = -1;
  int error_fd_ = -1;
  bool ended_ = false;
  int wait_status_ = 0;
  std::string error_tail_;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeCommandSink(std::string command) {
  return std::make_unique<CommandSink>(std::move(command));
}

}  // namespace host
