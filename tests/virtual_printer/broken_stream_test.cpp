// Streams a printer cannot finish or stops on, in every language: the error names the broken
// command's offset and keeps the pages printed before it.
#include <gtest/gtest.h>

#include <string>

#include "prn_test_support.h"
#include "virtual_printer/stream_format.h"

namespace prn {
namespace {

using prn::StreamFormat;
using prn_test::Byte;
using prn_test::Esc;
using prn_test::Row;
using prn_test::TopPinDot;

// One broken stream and what must survive it: rendering has to report `message` at byte `offset`
// of `stream`, counted from zero, and still deliver `pages` pages.
struct BrokenCase {
  const char* name;
  StreamFormat format;
  std::string stream;
  std::size_t offset;
  // Includes a sheet printed on but not yet ejected: a dot followed directly by the broken command
  // still gives 1.
  std::size_t pages;
  std::string message;
};

class BrokenStream : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenStream, IsAnErrorAtItsOffsetAndKeepsWhatWasPrinted) {
  const BrokenCase param = GetParam();
  const auto rendered = prn_test::RenderAs(param.format, prn_test::ToBytes(param.stream));
  // Must be an ASSERT, since the next lines dereference the optional error.
  ASSERT_TRUE(rendered.result.error);
  EXPECT_EQ(rendered.result.error->offset, param.offset);
  EXPECT_EQ(rendered.result.error->message, param.message);
  EXPECT_EQ(rendered.pages.size(), param.pages);
}

// A PCL page, 11 bytes: ESC * r 1 A and a 1-byte row.
const std::string kPrinted = Esc("*r1A") + Row("\xFF");

constexpr StreamFormat kEscp = StreamFormat::kEscp;
constexpr StreamFormat kPcl = StreamFormat::kPcl;

// The offset is where the broken command's ESC stands, not where the data run out. TopPinDot() is
// 5 bytes, so ESC 3 right behind it breaks at 5, and ESC L behind a form feed as well breaks at 6;
// kPrinted and a form feed put the PCL row at 11 + 1 = 12. Announced counts follow from the
// parameters: ESC K with 16 and 0 means 16 + 256 * 0 bytes, while mode 39 takes 3 bytes for each
// of its 2 columns, hence 6. The names become part of test names, so they must be unique and free
// of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Truncated, BrokenStream,
    ::testing::Values(
        BrokenCase{"EpsonLoneEscape", kEscp, "\x1B", 0, 0, "the stream ends inside ESC"},
        BrokenCase{"EpsonMissingSpacing", kEscp, TopPinDot() + Esc("3"), 5, 1,
                   "the stream ends inside ESC 3"},
        BrokenCase{"EpsonMissingWidth", kEscp, TopPinDot() + "\f" + Esc("L") + Byte(4), 6, 1,
                   "the stream ends inside ESC L"},
        BrokenCase{"EpsonColumnsPastTheEnd", kEscp,
                   TopPinDot() + "\f" + Esc("K") + Byte(16) + Byte(0) + "abc", 6, 1,
                   "ESC K announces 16 data bytes but only 3 remain"},
        BrokenCase{"EpsonStarModeWithoutMode", kEscp, Esc("*"), 0, 0,
                   "the stream ends inside ESC *"},
        BrokenCase{"EpsonTwentyFourPinColumnsPastTheEnd", kEscp,
                   Esc("*") + Byte(39) + Byte(2) + Byte(0) + "abc", 0, 0,
                   "ESC * 39 (24-pin) announces 6 data bytes but only 3 remain"},
        BrokenCase{"EpsonTabsWithoutTheirEnd", kEscp, TopPinDot() + Esc("D") + Byte(8) + Byte(16),
                   5, 1, "the stream ends inside ESC D"},
        BrokenCase{"PclLoneEscape", kPcl, "\x1B", 0, 0, "the stream ends inside ESC"},
        BrokenCase{"PclRowPastTheEnd", kPcl, kPrinted + "\f" + Esc("*b79W") + "0123456789", 12, 1,
                   "ESC *b # W announces 79 data bytes but only 10 remain"},
        BrokenCase{"PclInsideTheValue", kPcl, kPrinted + Esc("*t30"), 11, 1,
                   "the stream ends inside an escape sequence"},
        BrokenCase{"PclBeforeTheLetter", kPcl, kPrinted + Esc("*r"), 11, 1,
                   "the stream ends inside an escape sequence"},
        BrokenCase{"PclFontDataPastTheEnd", kPcl, Esc("(s9W") + "ab", 0, 0,
                   "ESC (s # W announces 9 data bytes but only 2 remain"}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream of form feeds stops at the page limit, the error at the first page past it.
TEST(PageLimit, AStreamOfFormFeedsStopsAtItInEveryLanguage) {
  const struct {
    StreamFormat format;
    int max_pages;
    std::size_t form_feeds;
  } cases[] = {{kEscp, 3, 10}, {kPcl, 2, 5}};
  for (const auto& c : cases) {
    prn::RenderOptions options;
    // Only the number of sheets matters here, so a coarse resolution keeps them small.
    options.dots_per_inch = 10;
    options.max_pages = c.max_pages;
    const auto rendered =
        prn_test::RenderAs(c.format, prn_test::ToBytes(std::string(c.form_feeds, '\f')), options);
    const std::string_view name = prn::LanguageOf(c.format).name;
    EXPECT_EQ(rendered.pages.size(), static_cast<std::size_t>(c.max_pages)) << name;
    ASSERT_TRUE(rendered.result.error) << name;
    // Form feeds 0 to 2 eject the three sheets allowed in the first case, so the one at offset 3
    // is refused; with a limit of 2 it is the one at offset 2.
    EXPECT_EQ(rendered.result.error->offset, static_cast<std::size_t>(c.max_pages)) << name;
  }
}

}  // namespace
}  // namespace prn
