/*
 * Feeds short printer streams to prn::DetectFormat and checks which language it tells from them.
 * Each FormatCase in the table at the end becomes one run of the single test body, so a new stream
 * needs only a new row.
 */
#include "virtual_printer/stream_format.h"

#include <gtest/gtest.h>

#include <string>

#include "prn_test_support.h"

namespace {

using prn::StreamFormat;

struct FormatCase {
  // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
  const char* name;
  // A std::string built with an explicit length can hold NUL bytes, as the 5-byte ESC * row does.
  std::string stream;
  StreamFormat format;
};

class DetectFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DetectFormat, ByTheFirstEscapeSequence) {
  EXPECT_EQ(prn::DetectFormat(prn_test::ToBytes(GetParam().stream)), GetParam().format);
}

// Rows with a shared start pin the deciding byte: ESC * followed by 'r' is PCL, by the byte 5
// ESC/P. Streams without a complete escape sequence count as ESC/P.
INSTANTIATE_TEST_SUITE_P(
    Streams, DetectFormat,
    ::testing::Values(
        FormatCase{"EpsonDump", "\x1B\x33\x18\x1BL", StreamFormat::kEscp},
        FormatCase{"PclReset",
                   "\x1B"
                   "E\x1B*t",
                   StreamFormat::kPcl},
        FormatCase{"PclRasterFirst", "\x1B*r1A", StreamFormat::kPcl},
        FormatCase{"EpsonStarMode", std::string("\x1B*\x05\x02\0", 5), StreamFormat::kEscp},
        FormatCase{"PclCursorMove", "\x1B&a5C", StreamFormat::kPcl},
        FormatCase{"UniversalExit", "\x1B%-12345X@PJL", StreamFormat::kPcl},
        FormatCase{"TextThenReset",
                   "hello\r\n\x1B"
                   "E",
                   StreamFormat::kPcl},
        FormatCase{"PclSymbolSetFirst", "\x1B(0N\x1B(s0p10h12v0s0b3T", StreamFormat::kPcl},
        FormatCase{"PclFontFirst", "\x1B(s-1B", StreamFormat::kPcl},
        FormatCase{"EpsonExtendedCommand", std::string("\x1B(C\x02\0\x10\x0E", 7),
                   StreamFormat::kEscp},
        FormatCase{"EpsonExtendedS", std::string("\x1B(s\x01\0\x02", 6), StreamFormat::kEscp},
        FormatCase{"TextOnly", "hello\r\n", StreamFormat::kEscp},
        FormatCase{"Empty", "", StreamFormat::kEscp},
        FormatCase{"LoneEscape", "\x1B", StreamFormat::kEscp}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
