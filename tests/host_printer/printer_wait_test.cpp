// Waits on a printer that is slow, stuck or given up: each ends within the time-out, says why,
// and leaves nothing of a failed job behind where it can be taken back.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/headless/headless_host.h"
#include "host/printer/printer_buffered_port.h"
#include "host/printer/printer_port.h"
#include "host/printer/printer_sink.h"
#include "host/printer/printer_waiter.h"
#include "pc/clock.h"
#include "pc/program_end.h"
#include "printer_test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kWaitTimeOutMs = 2000;

using printer_test::EndStatusOf;
using printer_test::MuteServer;
using printer_test::ReadAll;
using printer_test::VirtualWaiter;

void Print(pc::ParallelPort& port, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    port.PrintByte(0, static_cast<std::uint8_t>('a' + i % 26));
}

// Whether a live process has `argument` on its command line (a zombie has none).
bool Running(const std::string& argument) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string command_line = ReadAll(entry.path() / "cmdline");
    if (command_line.find(argument) != std::string::npos &&
        command_line.find("host_printer_tests") == std::string::npos) {
      return true;
    }
  }
  return false;
}

using PrinterWaitTest = printer_test::FolderTest;

TEST(PrinterTimeOutTest, ProgressStartsTheTimeAgainAndNoProgressEndsIt) {
  VirtualWaiter waiter;
  host::PrinterTimeOut time_out(waiter, kWaitTimeOutMs);
  waiter.clock.SleepMs(1999);
  EXPECT_FALSE(time_out.Expired());
  time_out.Progress();
  waiter.clock.SleepMs(1999);
  EXPECT_FALSE(time_out.Expired()) << "progress a moment before the end starts the time again";
  waiter.clock.SleepMs(1);
  EXPECT_TRUE(time_out.Expired());
  EXPECT_EQ(time_out.deadline_ms(), 3999u);
}

// A named pipe read slowly is a slow printer: 16 KB a second, far slower than the time-out
// would allow for the whole job, but never silent for the time-out. One that stops being read
// has timed out after exactly the time-out.
TEST_F(PrinterWaitTest, AStuckPrinterTimesOutAndASlowOneDoesNot) {
  const fs::path fifo = directory / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  VirtualWaiter waiter;
  std::size_t taken = 0;
  waiter.each_second = [&] {
    char chunk[16384];
    const ssize_t got = read(reader, chunk, sizeof chunk);
    if (got > 0) taken += static_cast<std::size_t>(got);
  };
  host::BufferedPrinterPort port(host::MakeFileSink(fifo.string()), waiter, kWaitTimeOutMs);
  constexpr std::size_t kJob = 400'000;
  EXPECT_EQ(EndStatusOf([&] {
              Print(port, kJob);
              port.EndJob();
            }),
            -1)
      << port.FailureReason();
  EXPECT_GT(waiter.clock.NowMs(), 10'000u) << "the slow printer took its time";
  EXPECT_GT(waiter.idles, 0) << "the port says when the printer stops keeping it waiting";

  waiter.each_second = nullptr;  // the printer stops reading
  const std::uint64_t start_ms = waiter.clock.NowMs();
  EXPECT_EQ(EndStatusOf([&] {
              Print(port, kJob);
              port.EndJob();
            }),
            160);
  // What the pipe had room for went at once; then nothing for the time-out.
  EXPECT_EQ(waiter.clock.NowMs() - start_ms, kWaitTimeOutMs);
  EXPECT_TRUE(port.FailureReason().starts_with("no answer for 2 s from " + fifo.string() + "; "))
      << port.FailureReason();
  EXPECT_TRUE(
      port.FailureReason().ends_with(" bytes of the job had been sent, which cannot be "
                                     "taken back"))
      << port.FailureReason();
  close(reader);
}

TEST_F(PrinterWaitTest, APipeWithoutAReaderTimesOutWithoutFreezing) {
  const fs::path fifo = directory / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  VirtualWaiter waiter;
  host::BufferedPrinterPort port(host::MakeFileSink(fifo.string()), waiter, kWaitTimeOutMs);
  EXPECT_EQ(port.PrintByte(0, 'A'), pc::printer_status::kTimeOut);
  EXPECT_EQ(waiter.clock.NowMs(), kWaitTimeOutMs);
  EXPECT_EQ(port.FailureReason(),
            "no answer for 2 s from " + fifo.string() + " (nothing reads it)");
}

// A command that never reads its job, and one that takes it and never exits, time out; the
// command and all it started are stopped, not left running.
TEST_F(PrinterWaitTest, ACommandThatDoesNotAnswerTimesOutAndIsStopped) {
  for (const std::size_t job : {1000u, 300'000u}) {
    pc::VirtualClock clock;
    host::HeadlessHost headless(clock);
    host::BufferedPrinterPort port(host::MakeCommandSink("sleep 1000.125 & wait"), headless, 300);
    EXPECT_EQ(EndStatusOf([&] {
                Print(port, job);
                port.EndJob();
              }),
              160)
        << job;
    EXPECT_TRUE(port.FailureReason().starts_with(
        "no answer for 1 s from the printer command \"sleep 1000.125 & wait\"; the printer "
        "command was stopped; "))
        << port.FailureReason();
    EXPECT_GE(clock.NowMs(), 300u) << "the headless host's clock runs while a printer waits";
    EXPECT_FALSE(Running("1000.125")) << "the command is still running";
  }
}

// What the command started goes too, even when it ignores SIGTERM and the command itself ends.
TEST_F(PrinterWaitTest, WhatAStoppedCommandStartedIsStoppedToo) {
  pc::VirtualClock clock;
  host::HeadlessHost headless(clock);
  host::BufferedPrinterPort port(
      host::MakeCommandSink("(trap '' TERM; exec sleep 1000.625) & wait"), headless, 300);
  EXPECT_EQ(EndStatusOf([&] {
              Print(port, 1000);
              port.EndJob();
            }),
            160);
  EXPECT_FALSE(Running("1000.625")) << "what the command started is still running";
}

TEST_F(PrinterWaitTest, CtrlCWhileTheCommandIsBusyGivesThePrintUp) {
  pc::VirtualClock clock;
  host::HeadlessHost headless(clock);
  headless.GiveUpPrint();
  host::BufferedPrinterPort port(host::MakeCommandSink("sleep 1000.375 & wait"), headless);
  EXPECT_EQ(EndStatusOf([&] {
              Print(port, 1000);
              port.EndJob();
            }),
            255);
  EXPECT_EQ(headless.keys_left(), 0u);
  EXPECT_EQ(port.FailureReason(),
            "the print was given up (Ctrl-C): the job is not printed; the printer command was "
            "stopped; 1000 bytes of the job had been sent, which cannot be taken back");
  EXPECT_FALSE(Running("1000.375")) << "the command is still running";
}

TEST_F(PrinterWaitTest, ACommandThatSucceedsIsQuietAndSeesOnlyItsThreeDescriptors) {
  const fs::path seen = directory / "fds";
  const int stray = open("/dev/null", O_RDONLY);  // a descriptor of ours without close-on-exec
  host::PlainPrinterWaiter waiter;
  host::BufferedPrinterPort port(
      host::MakeCommandSink("cat > /dev/null; echo 'lp: request id is office-7' >&2; exec ls -l "
                            "/proc/self/fd > '" +
                            seen.string() + "'"),
      waiter);
  Print(port, 100);
  EXPECT_EQ(EndStatusOf([&] { port.EndJob(); }), -1) << port.FailureReason();
  close(stray);
  EXPECT_EQ(port.FailureReason(), "");
  // Each line "... FD -> TARGET"; ls's own look into /proc is left out.
  std::istringstream listing(ReadAll(seen));
  std::vector<std::string> descriptors;
  for (std::string line; std::getline(listing, line);) {
    const auto arrow = line.find(" -> ");
    if (arrow == std::string::npos || line.compare(arrow + 4, 6, "/proc/") == 0) continue;
    const std::string before = line.substr(0, arrow);
    descriptors.push_back(before.substr(before.rfind(' ') + 1));
  }
  EXPECT_EQ(descriptors, (std::vector<std::string>{"0", "1", "2"})) << ReadAll(seen);
}

// A job that fails on a regular file is cut off again: the jobs before and after stay whole.
// The file size limit stands in for a full disk; the program ignores SIGXFSZ.
TEST_F(PrinterWaitTest, AFailedJobIsCutOffAFileAndTheNextJobIsWhole) {
  const fs::path file = directory / "lpt1.prn";
  { std::ofstream(file, std::ios::binary) << "earlier job"; }
  const auto previous_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit previous_limit{};
  getrlimit(RLIMIT_FSIZE, &previous_limit);
  rlimit limit = previous_limit;
  limit.rlim_cur = 20'000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  VirtualWaiter waiter;
  host::BufferedPrinterPort port(host::MakeFileSink(file.string()), waiter, kWaitTimeOutMs, 4096);
  const int status = EndStatusOf([&] {
    Print(port, 50'000);
    port.EndJob();
  });
  setrlimit(RLIMIT_FSIZE, &previous_limit);
  signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(status, 160);
  EXPECT_EQ(port.FailureReason(), file.string() + ": File too large; " + file.string() +
                                      " was cut back to its length before the job");
  EXPECT_EQ(ReadAll(file), "earlier job");
  Print(port, 10);
  port.EndJob();
  EXPECT_EQ(ReadAll(file), "earlier jobabcdefghij");
}

// A listener whose queue is full never completes a connection; one that accepts and takes
// only what its small buffer holds never takes the rest. Both time out.
TEST_F(PrinterWaitTest, ANetworkPrinterThatDoesNotAnswerTimesOut) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  const int small_buffer = 4096;
  setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small_buffer, sizeof small_buffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t size = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  host::PrinterSetting tcp;
  tcp.kind = host::PrinterSetting::Kind::kTcp;
  tcp.host = "127.0.0.1";
  tcp.port = ntohs(address.sin_port);
  tcp.timeout_ms = 300;
  const std::string name = "127.0.0.1:" + std::to_string(tcp.port);
  host::PlainPrinterWaiter waiter;

  // The first connection is accepted and never read; it also fills the queue.
  auto stalled = host::MakePrinterPort(tcp, waiter);
  EXPECT_EQ(EndStatusOf([&] {
              Print(*stalled, 2'000'000);
              stalled->EndJob();
            }),
            160);
  EXPECT_TRUE(stalled->FailureReason().starts_with("no answer for 1 s from " + name + "; "))
      << stalled->FailureReason();

  // Fills the queue once more (without waiting for the connection, which never comes).
  const int queued = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  connect(queued, reinterpret_cast<sockaddr*>(&address), sizeof address);
  auto unanswered = host::MakePrinterPort(tcp, waiter);
  EXPECT_EQ(unanswered->PrintByte(0, 'A'), pc::printer_status::kTimeOut);
  EXPECT_EQ(unanswered->FailureReason(), "no answer for 1 s from " + name);
  close(queued);
  close(listener);
}

TEST_F(PrinterWaitTest, AMissingDeviceIsNeverMade) {
  const std::string device = "/dev/kelvoran-no-such-lp" + std::to_string(getpid());
  host::PrinterSetting setting;
  setting.kind = host::PrinterSetting::Kind::kPath;
  setting.path = device;
  std::string error;
  EXPECT_TRUE(host::CheckPrinterPath(setting, error)) << "it may be attached by the first print";
  host::PlainPrinterWaiter waiter;
  auto port = host::MakePrinterPort(setting, waiter);
  EXPECT_EQ(port->PrintByte(0, 'A'), pc::printer_status::kIoError);
  EXPECT_EQ(port->FailureReason(), device + ": no such device");
  EXPECT_FALSE(fs::exists(device));

  setting.path = "/dev/null/lp0";  // can never be there
  EXPECT_FALSE(host::CheckPrinterPath(setting, error));
  EXPECT_EQ(error, "KELVORAN_LPT1=/dev/null/lp0: no such device");
}

// KELVORAN_LPT1 unset, so that the first print asks the server for its default queue.
host::PrinterSetting UnsetWithoutADevice() {
  host::PrinterSetting setting;
  setting.kind = host::PrinterSetting::Kind::kProbe;
  setting.timeout_ms = 30'000;
  return setting;
}

bool APrinterDeviceIsThere() { return fs::exists("/dev/usb/lp0") || fs::exists("/dev/lp0"); }

// The default queue is asked for within the first print, so its wait is the print's: Ctrl-C
// gives the print up there, and the question's child goes with it (the process guard sees to
// that).
TEST_F(PrinterWaitTest, CtrlCWhileTheServerIsAskedForItsDefaultQueueGivesThePrintUp) {
  if (APrinterDeviceIsThere()) GTEST_SKIP() << "a printer device is there to print on";
  const MuteServer server(directory);
  pc::VirtualClock clock;
  host::HeadlessHost headless(clock);
  headless.GiveUpPrint();
  const auto port = host::MakePrinterPort(UnsetWithoutADevice(), headless);
  EXPECT_EQ(EndStatusOf([&] { port->PrintByte(0, 'A'); }), 255);
  EXPECT_EQ(headless.keys_left(), 0u) << "the question's wait did not go through the host";
  EXPECT_EQ(port->FailureReason(),
            "the print was given up (Ctrl-C) while the print server was asked for its default "
            "queue; nothing of it reached a print queue");
}

// Left alone, the question ends at its bound on the host's clock (here a virtual one, so at
// once) as "no default queue", and any notice of the wait is taken off the screen.
TEST_F(PrinterWaitTest, AServerThatSaysNothingIsNoDefaultQueueAtTheLookUpsBound) {
  if (APrinterDeviceIsThere()) GTEST_SKIP() << "a printer device is there to print on";
  const MuteServer server(directory);
  VirtualWaiter waiter;
  const auto port = host::MakePrinterPort(UnsetWithoutADevice(), waiter);
  EXPECT_EQ(port->PrintByte(0, 'A'), pc::printer_status::kIoError);
  EXPECT_EQ(waiter.clock.NowMs(), 5000u) << "the look-up waits at most 5 s of the 30 s time-out";
  EXPECT_GE(waiter.idles, 1);
  EXPECT_EQ(port->FailureReason(),
            "no printer device could be opened (/dev/usb/lp0, /dev/lp0) and there is no default "
            "print queue; printers here: none; set KELVORAN_LPT1 to lp:QUEUE, a file, |command or "
            "tcp:HOST:PORT");
}

}  // namespace
