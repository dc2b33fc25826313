#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/printer/printer_waiter.h"
#include "pc/clock.h"
#include "pc/program_end.h"

namespace printer_test {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The exit status an action ends the run with, or -1.
template <typename Action>
int EndStatusOf(Action action) {
  try {
    action();
  } catch (const pc::ProgramEnd& end) {
    return end.status();
  }
  return -1;
}

// A test with a folder of its own, removed afterwards.
struct FolderTest : ::testing::Test {
  FolderTest() {
    directory = std::filesystem::temp_directory_path() /
                ("kelvoran_printer_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
  }
  ~FolderTest() override { std::filesystem::remove_all(directory); }

  std::filesystem::path directory;
};

// A printer wait on a virtual clock: a wait that finds nothing ready lets a second pass at
// once, in which the test's printer may take some bytes (`each_second`). What the waits were
// said to be for is kept in `tasks`.
class VirtualWaiter final : public host::PrinterWaiter {
 public:
  std::uint64_t NowMs() const override { return clock.NowMs(); }
  Outcome WaitForPrinter(std::span<pollfd> fds, std::uint64_t deadline_ms) override {
    for (;;) {
      if (poll(fds.data(), fds.size(), 0) > 0) return Outcome::kReady;
      if (clock.NowMs() >= deadline_ms) return Outcome::kDeadline;
      clock.SleepMs(
          static_cast<std::uint32_t>(std::min<std::uint64_t>(1000, deadline_ms - clock.NowMs())));
      if (each_second) each_second();
    }
  }
  void PrinterTask(Task task) override { tasks.push_back(task); }
  void PrinterIdle() override { ++idles; }

  pc::VirtualClock clock;
  std::function<void()> each_second;
  std::vector<Task> tasks;
  int idles = 0;
};

// A print server that takes connections (the listening socket's backlog does) and never says a
// word, named by CUPS_SERVER for the test's run.
class MuteServer {
 public:
  explicit MuteServer(const std::filesystem::path& folder)
      : path_((folder / "mute.sock").string()) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, 8), 0);
    if (const char* saved = std::getenv("CUPS_SERVER")) saved_ = saved;
    ::setenv("CUPS_SERVER", path_.c_str(), 1);
  }
  ~MuteServer() {
    if (saved_) {
      ::setenv("CUPS_SERVER", saved_->c_str(), 1);
    } else {
      ::unsetenv("CUPS_SERVER");
    }
    close(fd_);
  }
  MuteServer(const MuteServer&) = delete;
  MuteServer& operator=(const MuteServer&) = delete;

 private:
  std::string path_;
  int fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  std::optional<std::string> saved_;
};

}  // namespace printer_test
