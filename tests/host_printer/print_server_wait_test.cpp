// The print server's questions, with a server that takes the connection and never answers:
// each waits through the host, so Ctrl-C gives it up (before the first screen that ends the
// run) and, left alone, it ends at its bound on the host's clock.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/host_settings.h"
#include "host/printer/print_queues.h"
#include "host/printer/printer_buffered_port.h"
#include "host/printer/printer_port.h"
#include "host/printer/printer_sink.h"
#include "host/printer/printer_waiter.h"
#include "pc/clock.h"
#include "pc/program_end.h"
#include "printer_test_support.h"

namespace {

using printer_test::EndStatusOf;
using printer_test::MuteServer;
using printer_test::VirtualWaiter;
using Task = host::PrinterWaiter::Task;

// A name without a slash that no file of the test's folder has, so that it may be a queue's.
constexpr const char* kBareName = "kelvoran-no-such-file-or-queue";

// What the print server is asked at start-up for a setting, the wait through the waiter given.
struct StartUpQuestion {
  const char* label;
  std::function<void(host::PrinterWaiter&)> ask;
  const char* given_up_words;
};

host::PrinterSetting Setting(host::PrinterSetting::Kind kind, const std::string& name) {
  host::PrinterSetting setting;
  setting.kind = kind;
  (kind == host::PrinterSetting::Kind::kQueue ? setting.queue : setting.path) = name;
  setting.timeout_ms = 30'000;
  return setting;
}

std::vector<StartUpQuestion> StartUpQuestions() {
  using Kind = host::PrinterSetting::Kind;
  return {
      {"lp:QUEUE",
       [](host::PrinterWaiter& waiter) {
         host::MakePrinterPort(Setting(Kind::kQueue, "office"), waiter);
       },
       "the run was given up (Ctrl-C) while the print server was asked about lp:office, before "
       "the first screen"},
      {"lp:",
       [](host::PrinterWaiter& waiter) {
         host::MakePrinterPort(Setting(Kind::kQueue, ""), waiter);
       },
       "the run was given up (Ctrl-C) while the print server was asked for its default queue "
       "(lp:), before the first screen"},
      {"a bare name",
       [](host::PrinterWaiter& waiter) {
         std::string error;
         EXPECT_TRUE(host::CheckPathIsNoQueueName(Setting(Kind::kPath, kBareName), waiter, error))
             << "a server that says nothing names no queue: " << error;
       },
       "the run was given up (Ctrl-C) while the print server was asked whether "
       "KELVORAN_LPT1=kelvoran-no-such-file-or-queue is a print queue's name, before the first "
       "screen"},
  };
}

// The end of the run an action threw, if it threw one.
std::optional<pc::ProgramEnd> EndOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const pc::ProgramEnd& end) {
    return end;
  }
  return std::nullopt;
}

using PrintServerWaitTest = printer_test::FolderTest;

// Ctrl-C at a question before the first screen ends the run as at the first prompt, saying
// what was being asked; the question's child goes with it (the process guard sees to that).
TEST_F(PrintServerWaitTest, CtrlCWhileTheServerIsAskedBeforeTheFirstScreenEndsTheRun) {
  const MuteServer server(directory);
  for (const StartUpQuestion& question : StartUpQuestions()) {
    pc::VirtualClock clock;
    host::HeadlessHost headless(clock);
    headless.GiveUpPrint();
    const std::optional<pc::ProgramEnd> end = EndOf([&] { question.ask(headless); });
    ASSERT_TRUE(end) << question.label << ": the run went on";
    EXPECT_EQ(end->status(), pc::kCtrlBreakStatus) << question.label;
    EXPECT_EQ(end->last_message(), question.given_up_words) << question.label;
    EXPECT_EQ(headless.keys_left(), 0u) << question.label << ": the wait was not the host's";
  }
}

// Left alone, each waits 5 s of the 30 s time-out on the host's clock (a virtual one here, so
// at once), told to the host as a wait of the start, whose notice then goes.
TEST_F(PrintServerWaitTest, LeftAloneAQuestionBeforeTheFirstScreenEndsAtFiveSeconds) {
  const MuteServer server(directory);
  for (const StartUpQuestion& question : StartUpQuestions()) {
    VirtualWaiter waiter;
    EXPECT_FALSE(EndOf([&] { question.ask(waiter); })) << question.label;
    EXPECT_EQ(waiter.clock.NowMs(), 5000u) << question.label;
    EXPECT_EQ(waiter.tasks, std::vector<Task>{Task::kStartUp}) << question.label;
    EXPECT_GE(waiter.idles, 1) << question.label;
  }
}

// A queue the server said at start-up was missing: the first print asks for the queues there
// are, for its message. That question is the print's: Ctrl-C gives the print up, and left
// alone it ends at the print's time-out.
TEST_F(PrintServerWaitTest, TheQueuesAskedForAMissingQueueAreThePrintsWait) {
  const MuteServer server(directory);
  host::QueueFacts missing;
  missing.answered = true;
  {
    pc::VirtualClock clock;
    host::HeadlessHost headless(clock);
    headless.GiveUpPrint();
    host::BufferedPrinterPort port(host::MakeQueueSink("office", missing), headless, 2000);
    EXPECT_EQ(EndStatusOf([&] { port.PrintByte(0, 'A'); }), pc::kCtrlBreakStatus);
    EXPECT_EQ(headless.keys_left(), 0u) << "the wait was not the host's";
    EXPECT_EQ(port.FailureReason(),
              "lp:office: the queue does not exist, and the print was given up (Ctrl-C) while "
              "the print server was asked for its queues: the job is not printed; nothing of it "
              "reached the print queue");
  }
  VirtualWaiter waiter;
  host::BufferedPrinterPort port(host::MakeQueueSink("office", missing), waiter, 2000);
  EXPECT_EQ(port.PrintByte(0, 'A'), pc::printer_status::kIoError);
  EXPECT_EQ(waiter.clock.NowMs(), 2000u);
  EXPECT_EQ(port.FailureReason(), "lp:office: the queue does not exist; printers here: none");
}

// Cancelling a job waits through the host too: Ctrl-C gives the cancel up, and left alone it
// ends unanswered at the time-out.
TEST_F(PrintServerWaitTest, ACancelIsGivenUpByCtrlCOrEndsAtTheTimeOut) {
  const MuteServer server(directory);
  pc::VirtualClock clock;
  host::HeadlessHost headless(clock);
  headless.GiveUpPrint();
  EXPECT_EQ(host::CancelJob("office", 7, headless, 30'000), host::Cancelled::kGivenUp);
  EXPECT_EQ(headless.keys_left(), 0u) << "the wait was not the host's";
  VirtualWaiter waiter;
  EXPECT_EQ(host::CancelJob("office", 7, waiter, 30'000), host::Cancelled::kNo);
  EXPECT_EQ(waiter.clock.NowMs(), 30'000u);
}

}  // namespace
