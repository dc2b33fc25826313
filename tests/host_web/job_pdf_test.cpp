/*
 * Turns tiny PCL jobs into PDFs with PrintJobAsPdf and checks both ends of its contract: a printed
 * page gives a complete PDF of the paper's size, while an empty or broken job gives no bytes and a
 * note that says why. Each call is handed a scratch path in the temporary directory.
 */
#include "host/web/job_pdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace host {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The name stays the same throughout a pass of the tests, so calls that use it must not overlap.
std::string Scratch() {
  return (std::filesystem::temp_directory_path() /
          ("job_pdf_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ".pdf"))
      .string();
}

// One raster row of PCL at 100 dots per inch, then the page's end.
constexpr std::string_view kPclPage =
    "\x1b"
    "E\x1b*t100R\x1b*r1A\x1b*b1W\xF0\x1b*rB\x0c\x1b"
    "E";

TEST(PrintJobAsPdfTest, APageAtTheTrueSizeOfThePaper) {
  struct Case {
    PagePaper paper;
    const char* media_box;
  };
  // The box is in points, 72 to the inch: Letter's 8.5 by 11 inches make 612 by 792.
  for (const Case& c : {Case{PagePaper::kLetter, "/MediaBox [0 0 612 792]"},
                        Case{PagePaper::kA4, "/MediaBox [0 0 595.2 841.92]"}}) {
    const std::string scratch = Scratch();
    const JobPdf made = PrintJobAsPdf(BytesOf(kPclPage), c.paper, scratch);
    EXPECT_EQ(made.pages, 1);
    EXPECT_EQ(made.note, "1 page");
    const std::string pdf(made.pdf.begin(), made.pdf.end());
    EXPECT_TRUE(pdf.starts_with("%PDF-1.4")) << pdf.substr(0, 16);
    EXPECT_NE(pdf.find(c.media_box), std::string::npos) << c.media_box;
    EXPECT_TRUE(pdf.ends_with("%%EOF\n"));
    EXPECT_FALSE(std::filesystem::exists(scratch)) << "the scratch file is removed";
  }
}

TEST(PrintJobAsPdfTest, AJobThatPrintsNothingOrBreaksOffGivesNoPdf) {
  // The literal is split because "\x1bE" would read the E as a further hex digit.
  const JobPdf nothing = PrintJobAsPdf(BytesOf("\x1b"
                                               "E"),
                                       PagePaper::kLetter, Scratch());
  EXPECT_EQ(nothing.pages, 0);
  EXPECT_TRUE(nothing.pdf.empty());
  EXPECT_EQ(nothing.note, "the job printed nothing");
  // The raster row announces 9 bytes and the job ends after 1.
  const JobPdf broken = PrintJobAsPdf(BytesOf("\x1b"
                                              "E\x1b*b9W\xF0"),
                                      PagePaper::kLetter, Scratch());
  EXPECT_TRUE(broken.pdf.empty());
  EXPECT_TRUE(broken.note.starts_with("byte ")) << broken.note;
}

}  // namespace
}  // namespace host
