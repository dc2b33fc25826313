// Whole runs through the menus: plots printed on the PCL and the Epson printer, and the end of
// a run whose menus ran out of memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hardcopy/hardcopy_support.h"
#include "sessions/session_support.h"

namespace session {
namespace {

using hardcopy_test::Bytes;
using hardcopy_test::Hex;

// The screen that was printed, as '#'/'.' rows: the outer window, which is the screen less
// four pixels on each side.
std::vector<std::string> PrintedArea(const pc::Framebuffer& screen) {
  std::vector<std::string> rows;
  for (int y = 4; y <= screen.height - 5; ++y) {
    std::string row;
    for (int x = 4; x <= screen.width - 5; ++x) row.push_back(screen.at(x, y) != 0 ? '#' : '.');
    rows.push_back(row);
  }
  return rows;
}

const pc::Framebuffer& PlotShown(const Session& session) {
  for (const host::Snapshot& shot : session.snapshots()) {
    if (shot.graphics) return shot.framebuffer;
  }
  throw std::runtime_error("no plot was shown");
}

void AnswerIrisPrompts(Session& session) {
  session.Line(ExamplePath("iris.dat")).Line("1,2,3").Line("4");
  session.Line("cm").Line("petal width").Line("Iris").Line("").Line("");
}

TEST(PrintSession, PrintsOnTheLaserPrinterThenOnTheEpsonAfterSelectPrinter) {
  Session session;
  AnswerIrisPrompts(session);
  // Instructions, plot; Print, printer g (PCL 100 dots per inch), instructions, plot; then in
  // the operation menu Select Printer, e (Epson ESC * 5), Print, instructions, plot; Quit.
  session.host().Type("  \rg  ").Type("se").Type("p  ").Type("q");
  ASSERT_EQ(session.Run(), 0) << session.report();
  EXPECT_EQ(session.host().keys_left(), 0u);

  const Bytes& printed = session.printed();
  const Bytes pcl_end = Hex("1B 2A 72 42 1B 45 1B 45");
  const auto pcl_last = std::search(printed.begin(), printed.end(), pcl_end.begin(), pcl_end.end());
  ASSERT_NE(pcl_last, printed.end()) << "no PCL page end";
  const Bytes pcl(printed.begin(), pcl_last + static_cast<std::ptrdiff_t>(pcl_end.size()));
  const Bytes epson(pcl_last + static_cast<std::ptrdiff_t>(pcl_end.size()), printed.end());

  const std::vector<std::string> expected = PrintedArea(PlotShown(session));
  ASSERT_EQ(expected.size(), 472u);
  ASSERT_EQ(expected[0].size(), 632u);

  const hardcopy_test::PclDecoded page = hardcopy_test::DecodePcl(pcl);
  EXPECT_EQ(page.resolution, "100");
  EXPECT_EQ(page.rows, expected);

  const Bytes page_end = Hex("0C 0D 0A");
  ASSERT_GE(epson.size(), page_end.size());
  EXPECT_TRUE(std::equal(page_end.begin(), page_end.end(), epson.end() - 3)) << "no page end";
  const hardcopy_test::EpsonDecoded bands =
      hardcopy_test::DecodeEpson(Bytes(epson.begin(), epson.end() - 3), 3);
  ASSERT_EQ(bands.band_headers.size(), 59u);
  EXPECT_EQ(bands.band_headers[0], Hex("1B 2A 05 78 02"));
  EXPECT_EQ(bands.rows, expected);
}

TEST(PrintSession, DisplayOnlyPrintsNothing) {
  Session session;
  AnswerIrisPrompts(session);
  session.host().Type("  q");
  ASSERT_EQ(session.Run(), 0);
  EXPECT_TRUE(session.printed().empty());
}

// Out of memory the menus answer 0 to every key, which is neither Print nor Quit: the run
// ends with a message instead of asking for ever.
TEST(PrintSession, MenusWithoutMemoryEndTheRunWithAMessage) {
  Session session;
  session.machine().heap = pc::Heap(0);
  AnswerIrisPrompts(session);
  session.host().Type("  ");
  ASSERT_EQ(session.Run(), 0);
  const std::vector<ShownMessage> shown = session.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "-> Not enough memory for the menus.");
  EXPECT_EQ(session.last_message(), "Not enough memory for the menus.");
  EXPECT_EQ(shown[0].delay_ms, 2000u);
  EXPECT_EQ(shown[0].bells_rung, 1u);
  EXPECT_TRUE(session.printed().empty());
}

}  // namespace
}  // namespace session
