/*
 * Checks how a text screen is turned into lines of output, with colour escapes by LastScreenText
 * or without them by LastScreenPlainText. Put fills cells of a pc::TextVideo and whole strings are
 * compared, so every escape, line end and trimmed blank counts. Coloured rows end in CR LF, plain
 * ones in LF alone.
 */
#include "host/terminal/last_screen.h"

#include <gtest/gtest.h>

#include <string_view>

namespace host {
namespace {

void Put(pc::TextVideo& text, int row, int column, std::string_view characters,
         std::uint8_t attribute = 0x07) {
  for (const char c : characters) {
    // The cast comes first because char may be signed, and 0xC9 would then be negative.
    text.at(row, column++) = {static_cast<std::uint8_t>(c), attribute};
  }
}

const picture::ColourPlan kSixteen = picture::PlanColours({16, false, false});

TEST(LastScreenTest, RowsDownToTheLastNonBlankOneWithoutTrailingBlanks) {
  pc::TextVideo text;
  Put(text, 0, 2, "Top");
  Put(text, 2, 0, "\xC9\xCD\xBB");  // a frame corner in box drawing
  EXPECT_EQ(LastScreenText(text, kSixteen, Charset::kUtf8),
            "\x1b[0;37;40m  Top\x1b[0m\r\n"
            "\r\n"
            "\x1b[0;37;40m\u2554\u2550\u2557\x1b[0m\r\n");
}

TEST(LastScreenTest, AsciiFallbackForBoxDrawing) {
  pc::TextVideo text;
  Put(text, 0, 0, "\xC9\xCD\xBB\x01");
  EXPECT_EQ(LastScreenText(text, kSixteen, Charset::kAscii), "\x1b[0;37;40m+=+o\x1b[0m\r\n");
}

TEST(LastScreenTest, ColouredBackgroundIsNotBlankAndAttributesChangeOnlyWhereTheyDiffer) {
  pc::TextVideo text;
  Put(text, 0, 0, "ab");
  Put(text, 0, 2, "  ", 0x1F);  // blanks on blue are a visible bar
  Put(text, 1, 0, "x", 0x8E);   // blinking yellow
  // The attribute's low four bits are the foreground, the next three the background and the top
  // bit blinking: 0x1F gives 97 on 44, and 0x8E gives 93 on 40 with 5.
  EXPECT_EQ(LastScreenText(text, kSixteen, Charset::kUtf8),
            "\x1b[0;37;40mab\x1b[0;97;44m  \x1b[0m\r\n"
            "\x1b[0;93;40;5mx\x1b[0m\r\n");
}

TEST(LastScreenTest, PlainTextHasNoColoursAndNoTrailingBlanksEvenOnABar) {
  pc::TextVideo text;
  Put(text, 0, 2, "Top");
  Put(text, 0, 5, "   ", 0x70);  // a highlighted bar of blanks shows nothing without colours
  Put(text, 2, 0, "\xC9\xCD\xBB", 0x1F);
  EXPECT_EQ(LastScreenPlainText(text, Charset::kUtf8), "  Top\n\n\u2554\u2550\u2557\n");
  EXPECT_EQ(LastScreenPlainText(text, Charset::kAscii), "  Top\n\n+=+\n");
  EXPECT_EQ(LastScreenPlainText(pc::TextVideo{}, Charset::kUtf8), "");
}

TEST(LastScreenTest, BlankScreenLeavesNothing) {
  EXPECT_EQ(LastScreenText(pc::TextVideo{}, kSixteen, Charset::kUtf8), "");
}

TEST(LastScreenTest, MonochromeUsesReverseAndBold) {
  pc::TextVideo text;
  Put(text, 0, 0, "m", 0x70);
  Put(text, 0, 1, "b", 0x0F);
  // Without colours, 0x70 becomes reverse (7) and 0x0F bold (1); \x6d is the letter m.
  EXPECT_EQ(LastScreenText(text, picture::PlanColours({0, false, false}), Charset::kUtf8),
            "\x1b[0;7m\x6d\x1b[0;1mb\x1b[0m\r\n");
}

}  // namespace
}  // namespace host
