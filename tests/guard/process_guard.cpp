// process_guard NAME COMMAND [ARGUMENT...]: runs COMMAND in a session of its own and fails when
// it leaves a process behind. The guard is the child subreaper of everything COMMAND starts, so
// a process that outlives its parent, even one that left for a session or process group of its
// own (a daemon, a tmux server), becomes the guard's child instead of init's. Once COMMAND has
// ended, what is still a child after a short grace (for servers told to quit) is named, killed
// and fails the run: status 1 unless COMMAND itself failed. Otherwise COMMAND's status is
// passed on, 77 (skipped) included.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kGrace = std::chrono::seconds(2);
constexpr auto kPollStep = std::chrono::milliseconds(20);

pid_t command_pid = 0;

// The guard's own children that are still running: every /proc entry whose parent is the guard.
std::vector<pid_t> Children() {
  std::vector<pid_t> children;
  const pid_t self = getpid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (command) state ppid ...: the command may hold blanks and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    long parent = 0;
    if (!(rest >> state >> parent)) continue;
    if (parent == self && state != 'Z') children.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

std::string CommandLine(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.empty() ? "?" : text;
}

void ReapExited() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

// A timeout of the test runner (SIGTERM, SIGINT, SIGHUP) goes on to the whole session.
void PassOn(int signal_number) {
  if (command_pid > 0) kill(-command_pid, signal_number);
}

int ExitStatus(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: process_guard NAME COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const std::string name = argv[1];
  if (prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) {
    std::perror("process_guard: PR_SET_CHILD_SUBREAPER");
    return 2;
  }
  command_pid = fork();
  if (command_pid < 0) {
    std::perror("process_guard: fork");
    return 2;
  }
  if (command_pid == 0) {
    setsid();
    execvp(argv[2], argv + 2);
    std::perror("process_guard: exec");
    _exit(127);
  }
  struct sigaction action = {};
  action.sa_handler = PassOn;
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);

  int wait_status = 0;
  while (waitpid(command_pid, &wait_status, 0) < 0) {
    if (errno != EINTR) {
      std::perror("process_guard: waitpid");
      return 2;
    }
  }
  int status = ExitStatus(wait_status);

  const auto deadline = std::chrono::steady_clock::now() + kGrace;
  std::vector<pid_t> left;
  for (;;) {
    ReapExited();
    left = Children();
    if (left.empty() || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollStep);
  }
  if (left.empty()) return status;

  std::fprintf(stderr, "process_guard: %s left %zu process(es) running:\n", name.c_str(),
               left.size());
  for (pid_t pid : left) std::fprintf(stderr, "  %d %s\n", pid, CommandLine(pid).c_str());
  // Killed until none is left: a killed process's own children come to the guard in turn.
  while (!left.empty()) {
    for (pid_t pid : left) kill(pid, SIGKILL);
    std::this_thread::sleep_for(kPollStep);
    ReapExited();
    left = Children();
  }
  std::fprintf(stderr, "process_guard: %s failed for what it left behind (killed now)\n",
               name.c_str());
  return status == 0 || status == 77 ? 1 : status;
}
