// The PDF pages against the PNG pages of the same capture, as poppler's pdftoppm renders
// them, and the file as qpdf checks it.
#include "virtual_printer/pdf_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "image_files_support.h"
#include "prn_test_support.h"
#include "virtual_printer/page_writer.h"
#include "virtual_printer/print_jobs.h"

namespace {

namespace fs = std::filesystem;
using prn_test::Bytes;

// The plot's window as the program dumps it: 632 x 472 pixels, here a frame, two families of
// diagonals and single dots, so that a dot out of place anywhere shows.
prn_test::Picture PlotWindow() {
  prn_test::Picture picture;
  for (int y = 0; y < 472; ++y) {
    std::string row;
    for (int x = 0; x < 632; ++x) {
      const bool lit = x == 0 || y == 0 || x == 631 || y == 471 || (x + y) % 37 == 0 ||
                       (x - y + 1000) % 53 < 2 || (x % 29 == 3 && y % 31 == 5);
      row += lit ? '#' : '.';
    }
    picture.push_back(row);
  }
  return picture;
}

// A printer setting of the program's menu and the resolution its pages are rendered at.
struct Setting {
  const char* name;
  bool pcl;
  int code;  // the Epson printer code, or the PCL dots per inch
  int dots_per_inch;
  prn::Paper paper = prn::kLetter;
};

std::ostream& operator<<(std::ostream& out, const Setting& setting) {
  return out << setting.name << " on " << setting.paper.name << " at " << setting.dots_per_inch;
}

Bytes StreamFor(const Setting& setting) {
  static const prn_test::Picture window = PlotWindow();
  return setting.pcl ? prn_test::PclDumpStream(window, setting.code)
                     : prn_test::EpsonDumpStream(window, setting.code);
}

class PdfPages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (prn_test::RunCommand("command -v pdftoppm >/dev/null && command -v qpdf >/dev/null") != 0) {
      GTEST_SKIP() << "pdftoppm and qpdf are needed (scripts/deps.sh --tests installs them)";
    }
    folder_ = fs::temp_directory_path() / ("kelvoran_prn_pdf_" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes the capture's pages as PNG files and as one PDF; answers the page count.
  int WriteBoth(const Bytes& capture, const prn::RenderOptions& options) {
    prn::PageWriter png(prn::OutputKind::kPng, Path("page.png"), {});
    prn::PageWriter pdf(prn::OutputKind::kPdf, Path("pages.pdf"), {});
    const prn::PageSink sink = [&](const prn::Page& page) {
      return png.Add(page) && pdf.Add(page);
    };
    const prn::CaptureResult result = prn::InterpretCapture(std::nullopt, capture, options, sink);
    EXPECT_FALSE(result.render.error);
    EXPECT_TRUE(png.Finish()) << png.error();
    EXPECT_TRUE(pdf.Finish()) << pdf.error();
    return pdf.pages_written();
  }

  // Page `number` (1 for the first) of the PDF, rendered at `dots_per_inch`.
  prn_test::InkImage RenderedPage(int number, int dots_per_inch) {
    const std::string out = Path("rendered" + std::to_string(number));
    const std::string command = "pdftoppm -mono -r " + std::to_string(dots_per_inch) + " -f " +
                                std::to_string(number) + " -l " + std::to_string(number) +
                                " -singlefile '" + Path("pages.pdf") + "' '" + out + "'";
    EXPECT_EQ(prn_test::RunCommand(command), 0) << command;
    return prn_test::ReadPbmInk(out + ".pbm");
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

class EachSetting : public PdfPages, public ::testing::WithParamInterface<Setting> {};

TEST_P(EachSetting, RendersDotForDotAsThePng) {
  const Setting& setting = GetParam();
  prn::RenderOptions options;
  options.dots_per_inch = setting.dots_per_inch;
  options.paper = setting.paper;
  ASSERT_EQ(WriteBoth(StreamFor(setting), options), 1);
  const prn_test::InkImage png = prn_test::ReadPngInk(Path("page.png"));
  ASSERT_GT(png.width, 0);
  const prn_test::InkImage rendered = RenderedPage(1, setting.dots_per_inch);
  EXPECT_TRUE(rendered == png) << prn_test::Difference(rendered, png);
}

INSTANTIATE_TEST_SUITE_P(
    PrinterMenu, EachSetting,
    ::testing::Values(Setting{"a", false, -1, 300}, Setting{"b", false, -2, 300},
                      Setting{"c", false, -3, 300}, Setting{"d", false, -4, 300},
                      Setting{"e", false, 5, 300}, Setting{"f", false, 6, 300},
                      Setting{"g", true, 100, 100}, Setting{"h", true, 150, 150},
                      // An A4 sheet is no whole number of points at 300 dpi.
                      Setting{"f", false, 6, 300, prn::kA4},
                      Setting{"h", true, 150, 300, prn::kA4}),
    [](const auto& info) {
      return std::string(info.param.name) + "_" + std::string(info.param.paper.name) + "_" +
             std::to_string(info.param.dots_per_inch);
    });

TEST_F(PdfPages, ACaptureOfThreeJobsIsOnePdfOfThreePagesThatQpdfPasses) {
  const Setting jobs[] = {{"b", false, -2, 150}, {"g", true, 100, 150}, {"e", false, 5, 150}};
  Bytes capture;
  for (const Setting& job : jobs) {
    const Bytes stream = StreamFor(job);
    capture.insert(capture.end(), stream.begin(), stream.end());
  }
  prn::RenderOptions options;
  options.dots_per_inch = 150;
  ASSERT_EQ(WriteBoth(capture, options), 3);
  std::string output;
  EXPECT_EQ(prn_test::RunCommand("qpdf --check '" + Path("pages.pdf") + "' 2>&1", &output), 0)
      << output;
  output.clear();
  EXPECT_EQ(prn_test::RunCommand("qpdf --show-npages '" + Path("pages.pdf") + "'", &output), 0);
  EXPECT_EQ(output, "3\n");
  for (int number = 1; number <= 3; ++number) {
    const std::string png_name = prn::PagePath(Path("page.png"), number);
    const prn_test::InkImage png = prn_test::ReadPngInk(png_name);
    const prn_test::InkImage rendered = RenderedPage(number, 150);
    EXPECT_TRUE(rendered == png) << "page " << number << ": "
                                 << prn_test::Difference(rendered, png);
  }
}

}  // namespace
