/*
 * Checks the emulated machine through a scripted host, a virtual clock and a port that only
 * counts. Keys come either from the host's script, which involves a wait, or straight from the
 * keyboard buffer, which does not, and the counted print jobs and the host's snapshots tell the
 * two apart. The last test covers how a run-time error is reported and thrown.
 */
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/headless/headless_host.h"
#include "pc/program_end.h"
#include "pc/runtime_keyboard.h"

namespace {

// A port that counts the bytes it was given and the jobs ended.
class CountingPort final : public pc::ParallelPort {
 public:
  std::uint8_t PrintByte(std::uint8_t, std::uint8_t byte) override {
    bytes.push_back(byte);
    return pc::printer_status::kReady;
  }
  void EndJob() override { ++jobs_ended; }
  std::vector<std::uint8_t> bytes;
  int jobs_ended = 0;
};

// Members are built in this order and destroyed in reverse, so the clock, host and port must stay
// above the machine that is given them.
struct MachineFixture : ::testing::Test {
  pc::VirtualClock clock;
  host::HeadlessHost host{clock};
  CountingPort port;
  pc::Machine machine{host, port, clock};
};

TEST_F(MachineFixture, EveryWaitEndsThePrintJobFirst) {
  host.Type("x");
  machine.PrintByte(0, 0x41);
  EXPECT_EQ(machine.ReadKeyWord() & 0xFF, 'x');
  EXPECT_EQ(port.jobs_ended, 1);
  machine.Delay(2000);
  // Nothing was printed since the key was read, yet the count rises: a wait ends the job whether
  // or not there is new output.
  EXPECT_EQ(port.jobs_ended, 2);
  EXPECT_EQ(clock.NowMs(), 2000u);
}

TEST_F(MachineFixture, AKeyAlreadyInTheBufferIsTakenWithoutWaiting) {
  machine.keyboard.Push(pc::key::kEnter);
  EXPECT_EQ(machine.ReadKeyWord(), pc::key::kEnter);
  // No snapshot means that the host was never asked to wait.
  EXPECT_TRUE(host.snapshots().empty());
  EXPECT_EQ(port.jobs_ended, 0);
}

TEST_F(MachineFixture, WaitingPastTheEndOfTheScriptFailsLoudly) {
  // Nothing was typed, so the first read already runs past the script.
  EXPECT_THROW(machine.ReadKeyWord(), host::ScriptEnded);
}

TEST_F(MachineFixture, RunTimeKeyboardReadsAnExtendedKeyAsZeroThenItsScanCode) {
  pc::RunTimeKeyboard reader(machine);
  host.Extended(pc::scan::kUp).Type("a");
  EXPECT_EQ(reader.ReadKey(), 0);
  EXPECT_TRUE(reader.KeyPressed()) << "the scan code is pending";
  EXPECT_EQ(reader.ReadKey(), pc::scan::kUp);
  EXPECT_EQ(reader.ReadKey(), 'a');
}

TEST_F(MachineFixture, CtrlBreakEmptiesTheBufferLeavesKeyWordZeroAndCallsTheHook) {
  int raised = 0;
  machine.keyboard.HookCtrlBreak([&] { ++raised; });
  machine.keyboard.Push('a');
  machine.keyboard.PressCtrlBreak();
  EXPECT_EQ(raised, 1);
  // The 'a' is gone, and the one word left is the zero.
  ASSERT_EQ(machine.keyboard.size(), 1u);
  EXPECT_EQ(machine.keyboard.Pop(), 0);
}

TEST(ProgramEnd, RunTimeErrorReportNamesTheCodeAndAStableAddress) {
  const auto here = pc::CodeLocation::Here();
  const std::string first = pc::RunTimeErrorReport(159, here);
  EXPECT_EQ(first, pc::RunTimeErrorReport(159, here));
  EXPECT_EQ(first.rfind("Runtime error 159 at ", 0), 0u) << first;
  ASSERT_EQ(first.size(), std::string("Runtime error 159 at 0000:0000.").size()) << first;
  // The text before the address is 21 characters long and four digits follow, which puts the colon
  // at index 25.
  EXPECT_EQ(first[25], ':');
  EXPECT_EQ(first.back(), '.');
  try {
    pc::RunTimeError(160);
    // Reached only if the call returns instead of throwing.
    FAIL() << "RunTimeError returned";
  } catch (const pc::ProgramEnd& end) {
    EXPECT_EQ(end.status(), 160);
    EXPECT_EQ(end.report().rfind("Runtime error 160 at ", 0), 0u);
  }
}

}  // namespace
