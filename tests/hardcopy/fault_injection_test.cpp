/*
 * Checks that a printer fault stops a dump at the byte that met it. Each case first dumps to a
 * healthy port to learn the whole stream, then repeats the dump on a port scripted to fail at one
 * index. The second run must end the program with the expected status and leave exactly the
 * stream's beginning, failing byte included, on the port.
 */
#include <gtest/gtest.h>

#include <functional>

#include "hardcopy/epson_dump.h"
#include "hardcopy/pcl_dump.h"
#include "hardcopy_support.h"
#include "pc/parallel_port.h"

namespace {

using hardcopy_test::Bytes;
using hardcopy_test::EndStatusOf;
using hardcopy_test::PictureScreen;
using hardcopy_test::PrinterRig;

enum class Dump { kEpson, kPcl };

void RunDump(Dump dump, const PictureScreen& screen, PrinterRig& rig) {
  if (dump == Dump::kEpson) {
    hardcopy::EpsonDump(screen, rig.channels.epson, -2);
  } else {
    hardcopy::PclDump(screen, rig.channels.laser, 100);
  }
}

// In the cases below out of paper ends with status 159 and off line with 160, in both dumps.
struct FaultCase {
  const char* name;
  Dump dump;
  std::size_t failing_byte;  // SIZE_MAX: the last byte of the stream
  std::uint8_t status;
  int end_status;
};

class FaultInjectionTest : public ::testing::TestWithParam<FaultCase> {};

// On 640 x 200 the Epson stream is 3 bytes of line spacing, then bands of 4 + 632 + 2 bytes;
// the PCL stream is 19 bytes of set-up, then records of 6 + 79 bytes.
constexpr std::size_t kEpsonBand = 638;
constexpr std::size_t kPclRecord = 85;

TEST_P(FaultInjectionTest, ExactlyTheBytesUpToTheFailureReachThePort) {
  const FaultCase& c = GetParam();
  PictureScreen screen(640, 200);
  screen.SetMargin(4);
  PaintPattern(screen);
  PrinterRig healthy;
  RunDump(c.dump, screen, healthy);
  const Bytes& whole = healthy.port.bytes;
  // The last index is known only once the healthy run has given the stream's length.
  const std::size_t failing_byte = c.failing_byte == SIZE_MAX ? whole.size() - 1 : c.failing_byte;
  ASSERT_LT(failing_byte, whole.size());

  PrinterRig rig;
  rig.port.FailAt(failing_byte, c.status);
  // The port records a byte before answering for it, so the failing one counts: a fault at index 0
  // leaves one byte.
  EXPECT_EQ(EndStatusOf([&] { RunDump(c.dump, screen, rig); }), c.end_status);
  EXPECT_EQ(rig.port.bytes,
            Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(failing_byte + 1)));
}

constexpr std::uint8_t kOutOfPaper = pc::printer_status::kOutOfPaper;
constexpr std::uint8_t kOffLine = 0x00;

// The offsets aim at particular fields: 3 + 4 * 638 + 4 + 300 = 2859 is column 300 of the fifth
// band, and 19 + 3 * 85 - 1 = 273 ends the third row record.
INSTANTIATE_TEST_SUITE_P(
    Dumps, FaultInjectionTest,
    ::testing::Values(
        FaultCase{"EpsonFirstByte", Dump::kEpson, 0, kOutOfPaper, 159},
        FaultCase{"EpsonBandHeader", Dump::kEpson, 3 + 2, kOffLine, 160},
        FaultCase{"EpsonInsideABand", Dump::kEpson, 3 + 4 * kEpsonBand + 4 + 300, kOutOfPaper, 159},
        FaultCase{"EpsonBandLineEnd", Dump::kEpson, 3 + 6 * kEpsonBand - 1, kOffLine, 160},
        FaultCase{"EpsonLastByte", Dump::kEpson, SIZE_MAX, kOutOfPaper, 159},
        FaultCase{"PclFirstByte", Dump::kPcl, 0, kOffLine, 160},
        FaultCase{"PclResolution", Dump::kPcl, 5, kOutOfPaper, 159},
        FaultCase{"PclInsideARow", Dump::kPcl, 19 + 10 * kPclRecord + 40, kOffLine, 160},
        FaultCase{"PclLastByteOfARow", Dump::kPcl, 19 + 3 * kPclRecord - 1, kOutOfPaper, 159},
        FaultCase{"PclLastByte", Dump::kPcl, SIZE_MAX, kOffLine, 160}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
