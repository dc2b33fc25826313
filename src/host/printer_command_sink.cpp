#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/printer_sink.h"

extern char** environ;

namespace host {
namespace {

// How long a write waits for room in the pipe before it looks whether the command is still
// there.
constexpr int kPipeWaitMs = 50;

// One job is one run of `sh -c command` with the job on its standard input. The program keeps
// a read end of the pipe open for the whole job: writes then never meet a pipe without a
// reader (no SIGPIPE, no EPIPE), and at the end of the job the bytes still unread in the pipe
// tell whether the command went away without taking all of its job. A command that fails to
// start, exits non-zero, dies of a signal or leaves bytes unread is a write fault.
class CommandSink final : public PrinterSink {
 public:
  explicit CommandSink(std::string command) : command_(std::move(command)) {}
  ~CommandSink() override { End(); }

  SinkResult Begin() override {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      return FailedWithErrno(errno, "cannot start the printer command");
    }
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    if (const int error = Spawn(); error != 0) {
      CloseFds();
      return FailedWithErrno(error, "cannot start /bin/sh for the printer command");
    }
    fcntl(write_fd_, F_SETFL, fcntl(write_fd_, F_GETFL) | O_NONBLOCK);
    return SinkResult::kOk;
  }

  SinkResult Write(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = write(write_fd_, bytes.data(), bytes.size());
      if (written >= 0) {
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        continue;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return FailedWithErrno(errno, "the printer command's input");
      // The pipe is full: the command is slow, or gone and its job can never be read.
      if (CommandEnded()) return Failed(SinkResult::kFault, WhyNotClean(/*unread=*/1));
      pollfd room{write_fd_, POLLOUT, 0};
      poll(&room, 1, kPipeWaitMs);
    }
    return SinkResult::kOk;
  }

  SinkResult End() override {
    if (pid_ < 0) return SinkResult::kOk;
    // End of input for the command: it now finishes the job.
    close(write_fd_);
    write_fd_ = -1;
    while (!ended_) {
      if (waitpid(pid_, &wait_status_, 0) == pid_) {
        ended_ = true;
      } else if (errno != EINTR) {
        wait_status_ = -1;
        ended_ = true;
      }
    }
    int unread = 0;
    if (ioctl(read_fd_, FIONREAD, &unread) != 0) unread = -1;
    const std::string why = WhyNotClean(unread);
    CloseFds();
    pid_ = -1;
    return why.empty() ? SinkResult::kOk : Failed(SinkResult::kFault, why);
  }

 private:
  static constexpr const char* kEndedEarly =
      "the printer command ended before it had read its whole job";

  // Empty for a run that took its whole job and exited with status 0; a signal or a failing
  // status is told before unread bytes, as the likelier cause.
  std::string WhyNotClean(int unread) const {
    if (wait_status_ == -1) return "the printer command could not be waited for";
    if (WIFSIGNALED(wait_status_)) {
      return "the printer command was killed by signal " + std::to_string(WTERMSIG(wait_status_));
    }
    if (WIFEXITED(wait_status_) && WEXITSTATUS(wait_status_) != 0) {
      return "the printer command exited with status " +
             std::to_string(WEXITSTATUS(wait_status_));
    }
    if (unread != 0) return kEndedEarly;
    return {};
  }

  // 0, or the error number of a failed start.
  int Spawn() {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, read_fd_, STDIN_FILENO);
    // The terminal belongs to the program's screen: what the command says would scribble on it.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The command starts with no signal blocked and SIGPIPE at its default, whatever the host
    // has set for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char shell[] = "/bin/sh";
    char option[] = "-c";
    char* argv[] = {shell, option, command_.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return spawned;
    pid_ = pid;
    ended_ = false;
    return 0;
  }

  bool CommandEnded() {
    if (!ended_ && waitpid(pid_, &wait_status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }

  void CloseFds() {
    if (read_fd_ >= 0) close(read_fd_);
    if (write_fd_ >= 0) close(write_fd_);
    read_fd_ = write_fd_ = -1;
  }

  std::string command_;
  pid_t pid_ = -1;
  int read_fd_ = -1;
  int write_fd_ = -1;
  bool ended_ = false;
  int wait_status_ = 0;
};

}  // namespace

std::unique_ptr<PrinterSink> MakeCommandSink(std::string command) {
  return std::make_unique<CommandSink>(std::move(command));
}

}  // namespace host
