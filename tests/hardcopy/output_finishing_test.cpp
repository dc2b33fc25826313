#include "hardcopy/output_finishing.h"

#include <gtest/gtest.h>

#include "hardcopy_support.h"
#include "pc/keyboard_buffer.h"

namespace {

using hardcopy_test::Bytes;
using hardcopy_test::EndStatusOf;
using hardcopy_test::Hex;
using hardcopy_test::PictureScreen;

// The standard output: what was written, cut into the pieces each flush ended.
class RecordingConsole final : public pc::TextDevice {
 public:
  void Write(std::string_view text) override { unflushed += text; }
  void Flush() override {
    flushed.push_back(unflushed);
    unflushed.clear();
  }
  std::string ReadLine(std::size_t) override { return {}; }

  std::vector<std::string> flushed;
  std::string unflushed;
};

struct OutputFinishingTest : ::testing::Test {
  OutputFinishingTest() {
    rig.machine.BindConsole(&console);
    screen.SetMargin(4);
    PaintPattern(screen);
  }
  // What the printer gets from one dispatch.
  Bytes Printed(std::int16_t code) {
    hardcopy_test::PrinterRig fresh;
    hardcopy::PrintScreen(screen, fresh.channels, code);
    return fresh.port.bytes;
  }

  hardcopy_test::PrinterRig rig;
  RecordingConsole console;
  pc::RunTimeKeyboard keyboard{rig.machine};
  PictureScreen screen{640, 200};
};

TEST_F(OutputFinishingTest, InstructionsForAPlotThatIsOnlyShown) {
  rig.host.Type("x");
  hardcopy::ShowInstructions(rig.machine, keyboard, hardcopy::print_mode::kDisplayOnly);
  EXPECT_EQ(console.flushed, (std::vector<std::string>{
                                 "\r\n",
                                 "1.  Press any key to display graphics output\r\n",
                                 "2.  After output is displayed, press any key to continue\r\n",
                             }));
  EXPECT_EQ(rig.host.keys_left(), 0u) << "one key ends the wait";
}

TEST_F(OutputFinishingTest, InstructionsForAPlotThatIsPrinted) {
  rig.host.Type("x");
  hardcopy::ShowInstructions(rig.machine, keyboard, hardcopy::print_mode::kPrint);
  EXPECT_EQ(console.flushed, (std::vector<std::string>{
                                 "\r\n",
                                 "1.  Press any key to display graphics output\r\n",
                                 "2.  After output is displayed, press any key to continue\r\n",
                                 "    and print the output. \r\n",
                                 "\r\n",
                                 "           Adjust your printer\r\n",
                             }));
  EXPECT_TRUE(console.unflushed.empty());
}

TEST_F(OutputFinishingTest, DispatchByPrinterCode) {
  const Bytes page_end = Hex("0C 0D 0A");
  const auto ends_with_page_end = [&](const Bytes& bytes) {
    return bytes.size() >= 3 && Bytes(bytes.end() - 3, bytes.end()) == page_end;
  };
  const auto epson_without_page_end = [&](std::int16_t code) {
    Bytes bytes = Printed(code);
    bytes.resize(bytes.size() - 3);
    return bytes;
  };
  for (const std::int16_t code : std::initializer_list<std::int16_t>{-4, -3, -2, -1, 0, 3, 6}) {
    const Bytes printed = Printed(code);
    EXPECT_TRUE(ends_with_page_end(printed)) << code;
    const auto decoded = hardcopy_test::DecodeEpson(epson_without_page_end(code), code < 0 ? 2 : 3);
    EXPECT_EQ(decoded.band_headers.size(), 24u) << code;
    EXPECT_EQ(decoded.rows.front(), screen.ViewportRows().front()) << code;
  }
  EXPECT_EQ(hardcopy_test::DecodeEpson(epson_without_page_end(-1), 2).band_headers[0],
            Hex("1B 4B 78 02"));
  // A code the Epson dump rejects still gets the page end.
  for (const std::int16_t code : std::initializer_list<std::int16_t>{-5, -32768})
    EXPECT_EQ(Printed(code), page_end) << code;
  for (const std::int16_t code : std::initializer_list<std::int16_t>{7, 8, 13, 32767})
    EXPECT_TRUE(Printed(code).empty()) << code;

  const struct {
    std::int16_t code;
    const char* resolution;
  } pcl[] = {{9, " 75"}, {10, "100"}, {11, "150"}, {12, "300"}};
  for (const auto& c : pcl) {
    const auto decoded = hardcopy_test::DecodePcl(Printed(c.code));  // no form feed after it
    EXPECT_EQ(decoded.resolution, c.resolution) << c.code;
    EXPECT_EQ(decoded.rows, screen.ViewportRows()) << c.code;
  }
}

TEST_F(OutputFinishingTest, DisplayOnlyWaitsForAKeyAndClosesGraphicsWithoutPrinting) {
  rig.host.Type("x");
  hardcopy::FinishOutput(keyboard, rig.channels, screen, hardcopy::print_mode::kDisplayOnly, -2);
  EXPECT_TRUE(rig.port.bytes.empty());
  EXPECT_EQ(screen.closed, 1);
  EXPECT_EQ(rig.host.snapshots().size(), 1u) << "the plot stayed up for one key wait";
}

// The job ends as soon as the dump is sent, with the plot still shown: a printer that fails
// while the host hands the job on ends the run there, and a print typed ahead is a job of its
// own.
TEST_F(OutputFinishingTest, PrintingSendsTheDumpEndsTheJobThenClosesGraphics) {
  rig.host.Type("x");
  // The key wait before the print ends a job too, with nothing printed yet.
  int ends_after_bytes = 0;
  std::size_t bytes_at_end = 0;
  int closed_at_end = -1;
  rig.port.on_end_job = [&] {
    if (rig.port.bytes.empty()) return;
    ++ends_after_bytes;
    bytes_at_end = rig.port.bytes.size();
    closed_at_end = screen.closed;
  };
  hardcopy::FinishOutput(keyboard, rig.channels, screen, hardcopy::print_mode::kPrint, 10);
  EXPECT_EQ(rig.port.bytes, Printed(10));
  EXPECT_EQ(ends_after_bytes, 1);
  EXPECT_EQ(bytes_at_end, rig.port.bytes.size()) << "the job ended before the whole dump";
  EXPECT_EQ(closed_at_end, 0) << "graphics closed before the job ended";
  EXPECT_EQ(screen.closed, 1);
}

TEST_F(OutputFinishingTest, APrinterFailureEndsTheRunWithGraphicsStillOpen) {
  rig.host.Type("x");
  rig.port.FailAt(500, pc::printer_status::kOutOfPaper);
  EXPECT_EQ(EndStatusOf([&] {
              hardcopy::FinishOutput(keyboard, rig.channels, screen, hardcopy::print_mode::kPrint,
                                     -2);
            }),
            159);
  EXPECT_EQ(screen.closed, 0);
  EXPECT_EQ(rig.port.bytes.size(), 501u);
}

TEST_F(OutputFinishingTest, AnExtendedKeyEndsOneWaitAndItsScanCodeTheNext) {
  // A key typed while the plot was drawn is already in the buffer: no wait at all.
  rig.machine.keyboard.Push(pc::MakeKeyWord(pc::scan::kF1, 0));
  hardcopy::FinishOutput(keyboard, rig.channels, screen, hardcopy::print_mode::kDisplayOnly, 7);
  EXPECT_TRUE(rig.host.snapshots().empty());
  // The scan code still pending ends the next wait, here the instructions of a later plot;
  // an empty script would throw if it waited.
  hardcopy::ShowInstructions(rig.machine, keyboard, hardcopy::print_mode::kPrint);
  EXPECT_TRUE(rig.host.snapshots().empty());
  EXPECT_FALSE(keyboard.KeyPressed());
}

}  // namespace
