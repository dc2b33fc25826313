/*
 * Checks how bytes written to a printer channel are gathered in its buffer, sent to a parallel
 * port and stopped by a bad printer status. The tests write through the channel and compare what
 * the rig's port recorded, with a chosen byte made to fail where the status matters. A failure
 * ends the run with an exception when it comes from a write, but is a returned code when the
 * pending bytes are sent directly. Either way the channel must be left with nothing pending.
 */
#include "hardcopy/printer_channel.h"

#include <gtest/gtest.h>

#include "hardcopy_support.h"
#include "pc/program_end.h"

namespace {

using hardcopy_test::Bytes;
using hardcopy_test::EndStatusOf;
using hardcopy_test::Hex;

struct PrinterChannelTest : ::testing::Test {
  hardcopy_test::PrinterRig rig;
  // Refers into the rig, so it has to be declared after it: members are initialized in declaration
  // order.
  hardcopy::PrinterChannel& channel = rig.channels.epson;
};

TEST_F(PrinterChannelTest, NothingToSendMakesNoBiosCallAndSucceeds) {
  hardcopy::Write(channel, Bytes{});
  EXPECT_EQ(hardcopy::SendPending(channel), hardcopy::send_result::kOk);
  EXPECT_TRUE(rig.port.bytes.empty());
}

TEST_F(PrinterChannelTest, ChannelsOpenOnLpt1AndPortNumbersCountFromOne) {
  hardcopy::WriteByte(rig.channels.epson, 0x41);
  hardcopy::WriteByte(rig.channels.laser, 0x42);
  hardcopy::PrinterChannel second;
  hardcopy::OpenPrinterChannel(second, rig.machine, 2);
  EXPECT_EQ(rig.port.bytes.size(), 2u) << "opening makes no call";
  hardcopy::WriteByte(second, 0x43);
  // The recorded port numbers count from zero, so LPT1 appears as 0 and the channel opened with 2
  // appears as 1.
  EXPECT_EQ(rig.port.ports, (std::vector<std::uint8_t>{0, 0, 1}));
}

TEST_F(PrinterChannelTest, BytesPassThroughUnchangedAndLineEndAddsCrLf) {
  hardcopy::Write(channel, Hex("1A 0D 00 0A FF"));
  hardcopy::WriteLineEnd(channel, Hex("0C"));
  hardcopy::WriteLineEnd(channel);
  EXPECT_EQ(rig.port.bytes, Hex("1A 0D 00 0A FF 0C 0D 0A 0D 0A"));
}

TEST_F(PrinterChannelTest, ALongWriteSendsAtEveryFullBufferAndTheRestAtItsEnd) {
  // During a send `pending` holds the size of that send; a run of calls seeing the same value
  // is one send.
  std::vector<std::size_t> sends;
  std::size_t seen_in_send = 0;
  rig.port.on_byte = [&] {
    if (seen_in_send == 0) sends.push_back(channel.pending);
    // Counts the bytes of the current send and returns to zero at its last one, so that the next
    // byte is recorded as the start of a new send. This relies on the pending count staying
    // unchanged until the send is over.
    if (++seen_in_send == channel.pending) seen_in_send = 0;
  };
  Bytes bytes(300);
  // The values wrap at 256, so the three sends carry 0 to 127, 128 to 255 and 0 to 43. A buffer
  // sent twice or out of turn would therefore break the comparison of the bytes.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  hardcopy::Write(channel, bytes);
  EXPECT_EQ(sends, (std::vector<std::size_t>{128, 128, 44}));
  EXPECT_EQ(rig.port.bytes, bytes);
  EXPECT_EQ(channel.pending, 0u);
}

// The failing byte counts from zero and is itself handed to the port, so a write stopped at byte 4
// makes 5 calls.
struct StatusCase {
  const char* name;
  std::size_t failing_byte;  // of the ten bytes written
  std::uint8_t status;
  std::size_t calls;
  int end_status;  // -1: the write succeeds
};

class ChannelStatusTest : public PrinterChannelTest,
                          public ::testing::WithParamInterface<StatusCase> {};

// Bit 0x10 (selected) is decisive: with it set, the write goes on whatever else is reported, even
// 0x30 with the paper bit. Without it, bit 0x20 gives 159 and its absence 160, so 0x29 ends in 159
// and 0x08 in 160.
TEST_P(ChannelStatusTest, OnlySelectedAndOutOfPaperDecide) {
  const StatusCase& c = GetParam();
  rig.port.FailAt(c.failing_byte, c.status);
  std::string report;
  int status = -1;
  try {
    hardcopy::Write(channel, Hex("30 31 32 33 34 35 36 37 38 39"));
  } catch (const pc::ProgramEnd& end) {
    status = end.status();
    report = end.report();
  }
  EXPECT_EQ(status, c.end_status);
  EXPECT_EQ(rig.port.bytes.size(), c.calls);
  if (c.end_status != -1) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the text after "at " is left open.
    EXPECT_EQ(report.rfind("Runtime error " + std::to_string(c.end_status) + " at ", 0), 0u)
        << report;
  }
  EXPECT_EQ(channel.pending, 0u) << "dropped bytes do not stay pending";
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, ChannelStatusTest,
    ::testing::Values(StatusCase{"OutOfPaperAfterTheFirstByte", 0, 0x20, 1, 159},
                      StatusCase{"OffLineOnTheLastByte", 9, 0x00, 10, 160},
                      StatusCase{"IoErrorNotSelected", 4, 0x08, 5, 160},
                      StatusCase{"OutOfPaperWithTimeOutAndError", 2, 0x29, 3, 159},
                      StatusCase{"SelectedWithTimeOutCountsAsSent", 3, 0x11, 10, -1},
                      StatusCase{"SelectedWithIoErrorCountsAsSent", 3, 0x18, 10, -1},
                      StatusCase{"SelectedWithPaperBitCountsAsSent", 3, 0x30, 10, -1},
                      StatusCase{"SelectedBusyCountsAsSent", 9, 0x10, 10, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterChannelTest, AFailedSendDropsTheRestOfALongWrite) {
  // Byte 130 is the third byte of the second send, since the first send took bytes 0 to 127.
  rig.port.FailAt(130, 0x20);
  EXPECT_EQ(EndStatusOf([&] { hardcopy::Write(channel, Bytes(300, 0x55)); }), 159);
  EXPECT_EQ(rig.port.bytes.size(), 131u) << "the third send never starts";
}

TEST_F(PrinterChannelTest, SendPendingAnswersTheCodeWithoutEndingTheRun) {
  // The buffer is filled by hand because a write sends its bytes before it returns and would end
  // the run on this failure.
  channel.buffer[0] = 0x41;
  channel.buffer[1] = 0x42;
  channel.pending = 2;
  rig.port.FailAt(0, 0x00);
  EXPECT_EQ(hardcopy::SendPending(channel), hardcopy::send_result::kDeviceWriteFault);
  EXPECT_EQ(rig.port.bytes, Hex("41"));
  EXPECT_EQ(channel.pending, 0u);
}

}  // namespace
