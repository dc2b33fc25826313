#include "virtual_printer/page_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace prn {
namespace {

std::vector<std::uint8_t> Rows(const prn::Page& page) {
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < page.height(); ++y) {
    const auto row = page.Row(y);
    rows.insert(rows.end(), row.begin(), row.end());
  }
  return rows;
}

// The rows as our own deflate (the default) writes them, in one string.
std::string DeflateSheetRows(const prn::Page& page) {
  std::string deflated;
  DeflateRows(page, Compression{}, [&deflated](const std::uint8_t* bytes, std::size_t count) {
    deflated.append(reinterpret_cast<const char*>(bytes), count);
    return true;
  });
  return deflated;
}

// What the PDFs and PNGs hold reads back with zlib as the sheet's rows: a blank sheet, one of
// bars and discs (runs, rows as the one above), and one of scattered dots (no repeats).
TEST(DeflateRowsTest, InflatesToTheRowsOfTheSheet) {
  prn::Page blank(prn::kLetter, 100);
  prn::Page drawn(prn::kA4, 300);
  drawn.FillRect(100, 200, 2000, 260);
  drawn.FillRect(300, 0, 303, drawn.height());
  for (int i = 0; i < 50; ++i) drawn.FillDisc(150 + 40 * i, 1000 + 20 * i, 7.5);
  prn::Page dotted(prn::kLetter, 150);
  std::mt19937 random(25);
  for (int i = 0; i < 20000; ++i) {
    const int x = static_cast<int>(random() % 1275);
    const int y = static_cast<int>(random() % 1650);
    dotted.FillRect(x, y, x + 1, y + 1);
  }
  for (const prn::Page* page : {&blank, &drawn, &dotted}) {
    const std::vector<std::uint8_t> rows = Rows(*page);
    const std::string deflated = DeflateSheetRows(*page);
    std::vector<std::uint8_t> inflated(rows.size() + 1);
    uLongf size = inflated.size();
    ASSERT_EQ(uncompress(inflated.data(), &size, reinterpret_cast<const Bytef*>(deflated.data()),
                         deflated.size()),
              Z_OK)
        << page->width() << " x " << page->height();
    inflated.resize(size);
    EXPECT_EQ(inflated, rows) << page->width() << " x " << page->height();
  }
  // A blank Letter sheet at 300 dpi is 1 MB of rows, each a copy of the one above: a few
  // bytes a row once deflated.
  const prn::Page letter(prn::kLetter, 300);
  EXPECT_LT(DeflateSheetRows(letter).size(), Rows(letter).size() / 50);
}

}  // namespace
}  // namespace prn
