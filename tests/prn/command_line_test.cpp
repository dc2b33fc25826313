/*
 * Checks how the arguments of kelvoran-prn become settings, and how output names are derived from
 * input names. ParseCommandLine gives either a filled command line or an empty result with the
 * reason in `error`, so tests of good input assert the result before they read it. DefaultOutput
 * supplies the name when no -o is given, and PagePath numbers the pages after the first.
 */
#include "prn/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, DefaultsReadTheStandardInputAt300DpiOnLetter) {
  std::string error;
  const auto line = prn::ParseCommandLine({}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->input, "-");
  EXPECT_EQ(line->output, "kelvoran-prn.png");
  EXPECT_EQ(line->render.dots_per_inch, 300);
  EXPECT_EQ(line->render.paper.name, "letter");
  EXPECT_FALSE(line->format);
  // Input is "-" with or without an argument, so this flag is what tells a bare call from an
  // explicit dash.
  EXPECT_FALSE(line->input_named);
  const auto dash = prn::ParseCommandLine({"-"}, error);
  ASSERT_TRUE(dash) << error;
  EXPECT_EQ(dash->input, "-");
  EXPECT_TRUE(dash->input_named) << "- asks for the standard input even from a terminal";
}

TEST(CommandLine, OptionsAndInput) {
  std::string error;
  const auto line = prn::ParseCommandLine(
      {"--dpi", "600", "--paper", "a4", "-v", "--format", "pcl", "dir/plot.prn"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->input, "dir/plot.prn");
  // With no -o the output keeps the input's folder and changes only the extension.
  EXPECT_EQ(line->output, "dir/plot.png");
  EXPECT_EQ(line->render.dots_per_inch, 600);
  EXPECT_EQ(line->render.paper.name, "a4");
  EXPECT_EQ(line->format, prn::StreamFormat::kPcl);
  EXPECT_TRUE(line->verbose);
  EXPECT_TRUE(line->input_named);
  // Neither of these needs an input or any other option to parse.
  EXPECT_TRUE(prn::ParseCommandLine({"--version"}, error)->version);
  EXPECT_TRUE(prn::ParseCommandLine({"-h"}, error)->help);
}

// The GNU forms: a long option's value after "=" or as the next argument, short options
// bundled with a value last, options after the input, and "--" before an input that looks
// like an option.
TEST(CommandLine, TakesTheGnuForms) {
  std::string error;
  // In "-vo" the v is a plain switch and the o takes the next argument, x.png. The input stands
  // between options, so parsing has to go on after it.
  const auto line =
      prn::ParseCommandLine({"--dpi=150", "in.prn", "-vo", "x.png", "--paper", "a4"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->render.dots_per_inch, 150);
  EXPECT_TRUE(line->verbose);
  EXPECT_EQ(line->output, "x.png");
  EXPECT_EQ(line->input, "in.prn");
  EXPECT_EQ(line->render.paper.name, "a4");
  const auto dashed = prn::ParseCommandLine({"--output=o.png", "--", "-v.prn"}, error);
  ASSERT_TRUE(dashed) << error;
  EXPECT_EQ(dashed->input, "-v.prn");
  // Had "--" not ended the options, "-v.prn" would have been read as a bundle starting with -v.
  EXPECT_FALSE(dashed->verbose);
  EXPECT_EQ(dashed->output, "o.png");
}

// Arguments with the kind and the output name that must come of them.
struct KindCase {
  std::vector<std::string> arguments;
  prn::OutputKind kind;
  std::string output;
};

class OutputKindOf : public ::testing::TestWithParam<KindCase> {};

TEST_P(OutputKindOf, FollowsToThenTheExtension) {
  std::string error;
  const auto line = prn::ParseCommandLine(GetParam().arguments, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->kind, GetParam().kind);
  EXPECT_EQ(line->output, GetParam().output);
}

// Without --to the extension decides, in either case of letters: out.PDF is a PDF. Standard output
// has no extension, so "-" is PNG unless --to says otherwise. A %n stays in the name here, since
// parsing does not fill in the counter.
INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputKindOf,
    ::testing::Values(KindCase{{"plot.prn"}, prn::OutputKind::kPng, "plot.png"},
                      KindCase{{"--to", "pdf", "plot.prn"}, prn::OutputKind::kPdf, "plot.pdf"},
                      KindCase{{"-o", "out.PDF", "-"}, prn::OutputKind::kPdf, "out.PDF"},
                      KindCase{{"--to=pdf", "-o", "-"}, prn::OutputKind::kPdf, "-"},
                      KindCase{{"-o", "-"}, prn::OutputKind::kPng, "-"},
                      KindCase{{"-o", "job-%n.pdf"}, prn::OutputKind::kPdf, "job-%n.pdf"},
                      KindCase{{"--to", "pdf"}, prn::OutputKind::kPdf, "kelvoran-prn.pdf"}));

// Arguments that must be refused, with the whole message expected, compared for equality.
struct RefusedCase {
  std::vector<std::string> arguments;
  std::string error;
};

class CommandLineRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CommandLineRefuses, WithAReason) {
  std::string error;
  EXPECT_FALSE(prn::ParseCommandLine(GetParam().arguments, error));
  EXPECT_EQ(error, GetParam().error);
}

// 9 and 1201 lie just outside the accepted range, and 300x shows that digits with a tail are
// refused rather than read as 300. In "-vx" the v is good, so the message names x alone. An
// explicit --to that contradicts the extension of -o is an error; neither one wins.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, CommandLineRefuses,
    ::testing::Values(
        RefusedCase{{"--dpi", "9"}, "--dpi takes a whole number from 10 to 1200, not '9'"},
        RefusedCase{{"--dpi", "1201"}, "--dpi takes a whole number from 10 to 1200, not '1201'"},
        RefusedCase{{"--dpi", "300x"}, "--dpi takes a whole number from 10 to 1200, not '300x'"},
        RefusedCase{{"--paper", "a3"}, "--paper takes letter, a4, legal or executive, not 'a3'"},
        RefusedCase{{"--format", "ps"}, "--format takes auto, escp or pcl, not 'ps'"},
        RefusedCase{{"-o"}, "-o needs a value"}, RefusedCase{{"--dpi"}, "--dpi needs a value"},
        RefusedCase{{"--colour"}, "unrecognized option '--colour'"},
        RefusedCase{{"-vx"}, "invalid option -- 'x'"},
        RefusedCase{{"--to", "ps"}, "--to takes png or pdf, not 'ps'"},
        RefusedCase{{"--to", "pdf", "-o", "a.png"}, "--to pdf does not match the output a.png"},
        RefusedCase{{"a.prn", "b.prn"}, "only one input stream, not 'b.prn' as well"}));

TEST(PagePath, LaterPagesNumberedBeforeTheExtension) {
  // The first page keeps the plain name, so a job of one page gets exactly the file asked for.
  EXPECT_EQ(prn::PagePath("plot.png", 1), "plot.png");
  EXPECT_EQ(prn::PagePath("plot.png", 2), "plot-2.png");
  EXPECT_EQ(prn::PagePath("out/plot.png", 12), "out/plot-12.png");
  EXPECT_EQ(prn::PagePath("v1.2/plot", 3), "v1.2/plot-3") << "a dot in a folder name";
  // A leading dot starts the name and is not an extension, so the number goes at the end.
  EXPECT_EQ(prn::PagePath(".hidden", 2), ".hidden-2");
}

TEST(DefaultOutput, TheInputsNameWithPng) {
  EXPECT_EQ(prn::DefaultOutput("plot.prn"), "plot.png");
  // The dot in job.2 belongs to the folder; capture has no extension to replace, so .png is
  // appended.
  EXPECT_EQ(prn::DefaultOutput("/tmp/job.2/capture"), "/tmp/job.2/capture.png");
  EXPECT_EQ(prn::DefaultOutput("-"), "kelvoran-prn.png");
  EXPECT_EQ(prn::DefaultOutput("plot.prn", prn::OutputKind::kPdf), "plot.pdf");
}

}  // namespace
