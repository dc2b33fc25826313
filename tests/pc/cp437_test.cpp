#include "pc/cp437.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <set>

namespace pc {
namespace {

struct Row {
  std::uint8_t code;
  char32_t glyph;
  char ascii;
};

// Spot checks across every range of the code page.
constexpr Row kRows[] = {
    {0x01, 0x263A, 'o'},  // smiley, not SOH
    {0x07, 0x2022, '*'},  // bullet, not BEL
    {0x0D, 0x266A, 'd'},  // note, not CR
    {0x10, 0x25BA, '>'},  // right-pointing pointer
    {0x1A, 0x2192, '>'},  // right arrow, not SUB
    {0x1B, 0x2190, '<'},  // left arrow, not ESC
    {0x1F, 0x25BC, 'v'}, {0x20, 0x0020, ' '}, {0x41, 0x0041, 'A'},
    {0x7E, 0x007E, '~'}, {0x7F, 0x2302, '^'},                       // house, not DEL
    {0x80, 0x00C7, 'C'}, {0x82, 0x00E9, 'e'}, {0x9E, 0x20A7, 'P'},  // peseta
    {0xB0, 0x2591, ':'},                                            // light shade
    {0xB3, 0x2502, '|'}, {0xBA, 0x2551, '|'}, {0xC4, 0x2500, '-'},
    {0xC5, 0x253C, '+'}, {0xC9, 0x2554, '+'}, {0xCD, 0x2550, '='},
    {0xDA, 0x250C, '+'}, {0xDB, 0x2588, '#'},  // full block
    {0xDF, 0x2580, '#'}, {0xE1, 0x00DF, 'B'},  // sharp s doubles as beta
    {0xE3, 0x03C0, 'p'}, {0xF8, 0x00B0, 'o'}, {0xFB, 0x221A, 'V'},
    {0xFE, 0x25A0, '#'}, {0xFF, 0x00A0, ' '},
};

TEST(Cp437Test, SpotChecksOfEveryRange) {
  for (const Row& row : kRows) {
    EXPECT_EQ(Cp437ToUnicode(row.code), row.glyph) << "code " << int{row.code};
    EXPECT_EQ(Cp437ToAscii(row.code), row.ascii) << "code " << int{row.code};
  }
}

TEST(Cp437Test, AllCodesAreDistinctPrintableAndRoundTrip) {
  std::setlocale(LC_ALL, "C.UTF-8");
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second)
        << "code " << code << " repeats U+" << std::hex << static_cast<unsigned>(glyph);
    EXPECT_TRUE(std::iswprint(static_cast<wint_t>(glyph)))
        << "code " << code << " is not printable";
    EXPECT_EQ(UnicodeToCp437(glyph), code) << "code " << code;
    const char ascii = Cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "code " << code;
  }
}

TEST(Cp437Test, CharactersThePcLacksHaveNoCode) {
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // euro sign
  EXPECT_EQ(UnicodeToCp437(U'\u00E8'), 0x8A);          // e grave
  EXPECT_EQ(UnicodeToCp437(0x7F), std::nullopt);       // DEL itself is no character
}

TEST(Cp437Test, TextBecomesUtf8) {
  EXPECT_EQ(Cp437ToUtf8("donn\x82"
                        "es.dat"),
            "donn\u00e9es.dat");
  EXPECT_EQ(Cp437ToUtf8("a/b c-1.dat"), "a/b c-1.dat");
  EXPECT_EQ(Cp437ToUtf8("\x01\xE6"), "\u263A\u00B5");  // smiley, micro sign
}

}  // namespace
}  // namespace pc
