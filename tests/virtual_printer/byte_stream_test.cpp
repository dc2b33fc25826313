/*
 * Checks that a stream can be read piece by piece through a callback while only a bounded window
 * of it stays in memory. The tests supply readers that count what they hand out, fail on purpose
 * or never end, then compare the bytes, pages, errors and peak window with what is expected. A
 * reader returns the number of bytes it stored, 0 at the end, or -1 with errno set.
 */
#include "virtual_printer/byte_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "prn_test_support.h"
#include "virtual_printer/print_jobs.h"

namespace {

using prn_test::Bytes;

// A reader handing out `source` in pieces of at most `piece` bytes, as a pipe does.
prn::ByteReader PiecesOf(const Bytes& source, std::size_t piece, std::size_t& read) {
  // Captures `source` and `read` by reference, so both must outlive the stream that owns this
  // reader.
  return [&source, piece, &read](std::uint8_t* buffer, std::size_t capacity) -> long {
    // Once everything is handed out the last term is 0, which tells the stream that the input has
    // ended.
    const std::size_t count = std::min({piece, capacity, source.size() - read});
    std::memcpy(buffer, source.data() + read, count);
    read += count;
    return static_cast<long>(count);
  };
}

TEST(ByteStream, ReadsOnDemandAndDropsWhatWasReleased) {
  Bytes source(300000);
  // Since 7 is odd, the pattern repeats only every 256 bytes, so a window shifted by any other
  // distance shows a wrong byte. Offset 333, for example, holds 2331 mod 256 = 27.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7);
  std::size_t read = 0;
  prn::ByteStream stream(PiecesOf(source, 1000, read));
  ASSERT_TRUE(stream.Has(10));
  EXPECT_LE(read, prn::ByteStream::kReadBytes) << "no more read than asked for and one read";
  for (std::size_t offset = 0; offset < source.size(); offset += 333) {
    stream.Release(offset);
    ASSERT_TRUE(stream.Has(offset + 1));
    ASSERT_EQ(stream[offset], source[offset]) << offset;
  }
  // Asking for one byte too many forces reading up to the end, which is what makes the length
  // known.
  EXPECT_FALSE(stream.Has(source.size() + 1));
  EXPECT_EQ(stream.size(), source.size()) << "the length is known at the end";
  EXPECT_LE(stream.peak_window(), 2 * prn::ByteStream::kReadBytes);
  EXPECT_EQ(stream.read_error(), 0);
}

TEST(ByteStream, AFailedReadEndsTheStreamWithItsReason) {
  int calls = 0;
  prn::ByteStream stream([&calls](std::uint8_t* buffer, std::size_t) -> long {
    // The first call delivers one byte and the second fails, so Has(2) has to report the failure
    // as an end and keep errno for read_error().
    if (calls++ > 0) {
      errno = EIO;
      return -1;
    }
    buffer[0] = 'x';
    return 1;
  });
  EXPECT_TRUE(stream.Has(1));
  EXPECT_FALSE(stream.Has(2));
  EXPECT_EQ(stream.read_error(), EIO);
}

// A long capture read as it arrives holds only a window, and gives the pages the capture held
// whole gives: jobs of both languages, and text that is no job at all.
TEST(ByteStream, ALongCaptureStreamsInABoundedWindow) {
  Bytes capture;
  const Bytes epson = prn_test::EpsonDumpStream({"#.#.#.#.", ".#.#.#.#"}, -2);
  const Bytes pcl = prn_test::PclDumpStream({"########", "#......#"}, 100);
  for (int i = 0; i < 40; ++i) {
    capture.insert(capture.end(), epson.begin(), epson.end());
    capture.insert(capture.end(), pcl.begin(), pcl.end());
  }
  // 3 MiB of plain text, so that the capture is far longer than the window allowed below.
  const Bytes text(3 << 20, 'y');
  capture.insert(capture.end(), text.begin(), text.end());
  prn::RenderOptions options;
  options.dots_per_inch = 30;
  const prn_test::RenderedCapture held = prn_test::RenderCapture(capture, options);

  std::size_t read = 0;
  prn::ByteStream stream(PiecesOf(capture, 4096, read));
  std::vector<prn::Page> pages;
  const prn::PageSink sink = [&](const prn::Page& page) {
    // Keeps a copy, because the page is only passed by reference; returning true asks for more
    // pages.
    pages.push_back(page);
    return true;
  };
  // No language is given, so each run's language has to be detected from the bytes in the window.
  const prn::CaptureResult streamed = prn::InterpretCapture(std::nullopt, stream, options, sink);
  EXPECT_EQ(streamed.render.pages, held.result.render.pages);
  EXPECT_EQ(streamed.render.skipped, held.result.render.skipped);
  // 40 rounds of one Epson and one PCL job make 80 runs, and the text adds one.
  EXPECT_EQ(streamed.runs.size(), 81u) << "80 jobs, then the text, played by an Epson";
  ASSERT_EQ(pages.size(), held.pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(prn_test::Crop(pages[i], 0, 0, pages[i].width(), pages[i].height()),
              prn_test::Crop(held.pages[i], 0, 0, pages[i].width(), pages[i].height()))
        << "page " << i + 1;
  }
  EXPECT_LE(stream.peak_window(), prn::kDetectBytes + 2 * prn::ByteStream::kReadBytes)
      << "of a capture of " << capture.size() << " bytes";
}

// Input that never finishes a page ends at the page's limit instead of running forever.
TEST(ByteStream, EndlessInputWithoutAPageEndStopsAtThePageLimit) {
  std::size_t served = 0;
  prn::ByteStream zeros([&served](std::uint8_t* buffer, std::size_t capacity) -> long {
    std::memset(buffer, 0, capacity);
    served += capacity;
    return static_cast<long>(capacity);
  });
  prn::RenderOptions options;
  options.max_page_bytes = 1 << 20;
  const prn::CaptureResult result =
      prn::InterpretCapture(std::nullopt, zeros, options, [](const prn::Page&) { return true; });
  ASSERT_TRUE(result.render.error);
  EXPECT_EQ(result.render.error->message, "a page takes more than 1 MiB of the stream");
  // Reading goes in blocks and may overshoot the 1 MiB limit, but must stop before twice that.
  EXPECT_LT(served, std::size_t{2} << 20);
}

}  // namespace
