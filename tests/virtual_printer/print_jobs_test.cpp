#include "virtual_printer/print_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "prn_test_support.h"

namespace {

using prn::StreamFormat;
using prn_test::Bytes;
using prn_test::Picture;

enum class Printer { kEpson, kPcl, kPageEndOnly };

// One print job as the plotting program sends it: an Epson dump for a printer code, a PCL
// dump at a resolution, or the page end alone that an Epson code without a graphics command
// sends.
struct Job {
  Printer printer;
  Picture picture;
  int setting = 0;  // the Epson printer code or the PCL dots per inch
  // How far below the first line an Epson job prints: the paper is one piece, so the LF of an
  // earlier page end in the same printer feeds the new sheet by a line at the spacing then set.
  double feed_inch = 0;
};

// The Epson dump's spacing of 24/216 inch, and the printer's own of 1/6 inch.
constexpr double kDumpLineInch = 24.0 / 216;
constexpr double kDefaultLineInch = 1.0 / 6;

Job Epson(const Picture& picture, int printer_code, double feed_inch = 0) {
  return {Printer::kEpson, picture, printer_code, feed_inch};
}
Job Pcl(const Picture& picture, int dots_per_inch) {
  return {Printer::kPcl, picture, dots_per_inch};
}
Job PageEndOnly() { return {Printer::kPageEndOnly, {}, 0}; }

Bytes StreamOf(const Job& job) {
  switch (job.printer) {
    case Printer::kEpson:
      return prn_test::EpsonDumpStream(job.picture, job.setting);
    case Printer::kPcl:
      return prn_test::PclDumpStream(job.picture, job.setting);
    case Printer::kPageEndOnly:
      return prn_test::ToBytes("\f\r\n");
  }
  return {};
}

Bytes Capture(const std::vector<Job>& jobs) {
  Bytes capture;
  for (const Job& job : jobs) {
    const Bytes stream = StreamOf(job);
    capture.insert(capture.end(), stream.begin(), stream.end());
  }
  return capture;
}

// A small sheet drawn finely, with pins narrower than the densest column pitch, so that a
// sample at a dot's centre sees only that dot.
prn::RenderOptions FineSheet() {
  prn::RenderOptions options;
  options.paper = prn::Paper{"sheet", 3.0, 2.0, 0.25, 2.5};
  options.dots_per_inch = 1440;
  options.pin_diameter_inch = 1.0 / 480;
  return options;
}

// The picture a job printed, read back from its page; blank for a page end alone.
Picture Printed(const prn::Page& page, const Job& job) {
  const std::size_t rows = job.picture.size();
  const std::size_t columns = rows == 0 ? 0 : job.picture[0].size();
  switch (job.printer) {
    case Printer::kEpson: {
      constexpr int kDensity[] = {60, 120, 120, 240};  // ESC K, L, Y, Z
      constexpr int kStarDensity[] = {60, 120, 120, 240, 80, 72, 90, 144};
      const int code = job.setting;
      return prn_test::ReadEpsonDots(
          page, rows, columns, code < 0 ? kDensity[-code - 1] : kStarDensity[code], job.feed_inch);
    }
    case Printer::kPcl:
      return prn_test::ReadPclDots(page, rows, columns, job.setting);
    case Printer::kPageEndOnly:
      break;
  }
  return {};
}

// One band of 8 rows whose Epson column bytes are `columns`.
Picture BandOfColumns(const Bytes& columns) {
  Picture band(8, std::string(columns.size(), '.'));
  for (std::size_t x = 0; x < columns.size(); ++x) {
    for (std::size_t pin = 0; pin < 8; ++pin) {
      if (columns[x] & (0x80 >> pin)) band[pin][x] = '#';
    }
  }
  return band;
}

// One raster row whose PCL data bytes are `bytes`.
Picture RowOfBytes(const Bytes& bytes) {
  std::string row;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) row += byte & (0x80 >> bit) ? '#' : '.';
  }
  return {row};
}

const Picture kCross = {
    "#........#",  //
    ".#......#.",  //
    "..#....#..",  //
    "...#..#...",  //
    "....##....",  //
    "....##....",  //
    "...#..#...",  //
    "..#....#..",  //
    ".#......#.",  //
    "#........#",  //
};
const Picture kFrame = {
    "################",  //
    "#..............#",  //
    "#.####....####.#",  //
    "#..............#",  //
    "################",  //
};
const Picture kSteps = {
    "##......",  //
    "..##....",  //
    "....##..",  //
    "......##",  //
};

// Graphics data holding the bytes of a job's end and the next job's start: an Epson band
// whose columns read FF CR LF ESC E, and a PCL row reading ESC E ESC 3 24 FF CR LF. Only
// a split made where the commands are, not where the bytes look like them, keeps them whole.
const Picture kEpsonLookalike = BandOfColumns({0x0C, 0x0D, 0x0A, 0x1B, 'E'});
const Picture kPclLookalike = RowOfBytes({0x1B, 'E', 0x1B, '3', 24, 0x0C, 0x0D, 0x0A});

// An interpreter that played part of a capture: its language and the job it started with.
struct RunStart {
  StreamFormat format;
  std::size_t first_job;
  bool operator==(const RunStart&) const = default;
};

struct CaptureCase {
  const char* name;
  std::vector<Job> jobs;
  std::vector<RunStart> runs;
};

void PrintTo(const RunStart& run, std::ostream* out) {
  *out << (run.format == StreamFormat::kPcl ? "PCL" : "ESC/P") << " from job " << run.first_job;
}
void PrintTo(const CaptureCase& param, std::ostream* out) { *out << param.name; }

class MixedCapture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(MixedCapture, GivesEachJobItsOwnPage) {
  const CaptureCase& param = GetParam();
  const auto rendered = prn_test::RenderCapture(Capture(param.jobs), FineSheet());
  ASSERT_FALSE(rendered.result.render.error) << rendered.result.render.error->message;
  EXPECT_TRUE(rendered.result.render.skipped.empty());
  std::vector<std::size_t> job_offsets;
  std::size_t offset = 0;
  for (const Job& job : param.jobs) {
    job_offsets.push_back(offset);
    offset += StreamOf(job).size();
  }
  std::vector<RunStart> runs;
  for (const prn::LanguageRun& run : rendered.result.runs) {
    const auto job = std::find(job_offsets.begin(), job_offsets.end(), run.offset);
    ASSERT_NE(job, job_offsets.end()) << "a run starts inside a job, at byte " << run.offset;
    runs.push_back({run.format, static_cast<std::size_t>(job - job_offsets.begin())});
  }
  EXPECT_EQ(runs, param.runs);
  ASSERT_EQ(rendered.pages.size(), param.jobs.size());
  EXPECT_EQ(rendered.result.render.pages, static_cast<int>(param.jobs.size()));
  for (std::size_t i = 0; i < param.jobs.size(); ++i) {
    const Job& job = param.jobs[i];
    if (job.printer == Printer::kPageEndOnly) {
      EXPECT_EQ(prn_test::InkBox(rendered.pages[i]).width(), 0) << "page " << i + 1;
    } else {
      EXPECT_EQ(Printed(rendered.pages[i], job), job.picture) << "page " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    JobStreams, MixedCapture,
    ::testing::Values(
        CaptureCase{"EpsonThenPcl",
                    {Epson(kCross, -2), Pcl(kFrame, 100)},
                    {{StreamFormat::kEscp, 0}, {StreamFormat::kPcl, 1}}},
        CaptureCase{"PclThenEpson",
                    {Pcl(kFrame, 150), Epson(kCross, 5)},
                    {{StreamFormat::kPcl, 0}, {StreamFormat::kEscp, 1}}},
        CaptureCase{"EpsonEpsonPcl",
                    {Epson(kCross, -1), Epson(kSteps, 7, kDumpLineInch), Pcl(kFrame, 300)},
                    {{StreamFormat::kEscp, 0}, {StreamFormat::kPcl, 2}}},
        CaptureCase{"DataLikeJobEndsAndStarts",
                    {Epson(kEpsonLookalike, -4), Pcl(kPclLookalike, 75), Epson(kCross, -3)},
                    {{StreamFormat::kEscp, 0}, {StreamFormat::kPcl, 1}, {StreamFormat::kEscp, 2}}},
        // The page end alone has no escape sequence, so it goes with the job after it: the
        // PCL printer, told by that job's reset, ejects the blank sheet as the Epson one would.
        CaptureCase{"PageEndOnlyBetweenPclJobs",
                    {Pcl(kFrame, 75), PageEndOnly(), Pcl(kSteps, 100)},
                    {{StreamFormat::kPcl, 0}}},
        // A fresh Epson printer plays it and the job after it, at its own spacing first.
        CaptureCase{"PageEndOnlyAfterPcl",
                    {Pcl(kFrame, 75), PageEndOnly(), Epson(kSteps, 0, kDefaultLineInch)},
                    {{StreamFormat::kPcl, 0}, {StreamFormat::kEscp, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixedCapture, ErrorOffsetCountsFromTheStartOfTheCapture) {
  // The PCL job is cut after its second row's command: its header (ESC E, ESC * t 100 R,
  // ESC & a 5 C, ESC * r 1 A) is 19 bytes and a row of one byte 6, so the broken command
  // starts 25 bytes into the job.
  const Bytes epson = Capture({Epson(kCross, -1)});
  Bytes capture = epson;
  const Bytes pcl = Capture({Pcl({"########", "########"}, 100)});
  capture.insert(capture.end(), pcl.begin(), pcl.begin() + 25 + 5);
  const auto rendered = prn_test::RenderCapture(capture, FineSheet());
  ASSERT_TRUE(rendered.result.render.error);
  EXPECT_EQ(rendered.result.render.error->offset, epson.size() + 25);
  EXPECT_EQ(rendered.result.render.error->message,
            "ESC *b # W announces 1 data bytes but only 0 remain");
  EXPECT_EQ(rendered.pages.size(), 2u) << "the Epson page and the PCL page in progress";
}

TEST(MixedCapture, PageLimitHoldsForTheWholeCapture) {
  const Bytes capture = Capture({Epson(kCross, -1), Pcl(kFrame, 75), Epson(kSteps, -1)});
  prn::RenderOptions options = FineSheet();
  options.max_pages = 2;
  const auto rendered = prn_test::RenderCapture(capture, options);
  EXPECT_EQ(rendered.pages.size(), 2u);
  ASSERT_TRUE(rendered.result.render.error);
  EXPECT_EQ(rendered.result.render.error->message, "more than 2 pages");
  EXPECT_EQ(rendered.result.render.error->offset, capture.size() - 3) << "the last form feed";
}

TEST(MixedCapture, AForcedLanguagePlaysTheWholeCaptureInIt) {
  const Bytes capture = Capture({Epson(kCross, -1), Pcl(kFrame, 75)});
  int pages = 0;
  const prn::PageSink sink = [&](const prn::Page&) {
    ++pages;
    return true;
  };
  const prn::CaptureResult forced =
      prn::InterpretCapture(StreamFormat::kEscp, capture, FineSheet(), sink);
  const auto alone = prn_test::RenderEscp(capture, FineSheet());
  ASSERT_EQ(forced.runs.size(), 1u);
  EXPECT_EQ(forced.runs[0].format, StreamFormat::kEscp);
  ASSERT_TRUE(forced.render.error) << "the Epson printer cannot read the PCL job";
  ASSERT_TRUE(alone.result.error);
  EXPECT_EQ(forced.render.error->offset, alone.result.error->offset);
  EXPECT_EQ(forced.render.error->message, alone.result.error->message);
  EXPECT_EQ(forced.render.pages, static_cast<int>(alone.pages.size()));
  EXPECT_EQ(pages, forced.render.pages);
}

}  // namespace
