#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace prn {

// A sheet of paper. The logical page is the part a PCL printer addresses: it starts
// `logical_offset_inch` from the left edge and is `logical_width_inch` wide (portrait).
struct Paper {
  std::string_view name;
  double width_inch;
  double height_inch;
  double logical_offset_inch;
  double logical_width_inch;
};

// PCL logical pages, from the printers' 300 dpi dot counts: Letter and Legal 2400 dots from
// 75, Executive 2025 from 75, A4 2338 from 71.
inline constexpr Paper kLetter{"letter", 8.5, 11.0, 75.0 / 300, 2400.0 / 300};
inline constexpr Paper kLegal{"legal", 8.5, 14.0, 75.0 / 300, 2400.0 / 300};
inline constexpr Paper kExecutive{"executive", 7.25, 10.5, 75.0 / 300, 2025.0 / 300};
inline constexpr Paper kA4{"a4", 210.0 / 25.4, 297.0 / 25.4, 71.0 / 300, 2338.0 / 300};

// One printed sheet as a 1-bit picture at `dots_per_inch`: ink is a set bit, rows packed
// most significant bit first (the leftmost pixel), as a 1-bit PNG row holds them. A turned
// sheet lies with its long side across (landscape): the picture is as wide as the paper is
// long, and paper() is still the paper as it comes.
class Page {
 public:
  Page(const Paper& paper, int dots_per_inch, bool turned = false);

  const Paper& paper() const { return paper_; }
  bool turned() const { return turned_; }
  int dots_per_inch() const { return dots_per_inch_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const std::uint8_t> Row(int y) const;
  // Every row, top to bottom, each bytes_per_row() long.
  std::span<const std::uint8_t> Rows() const { return bits_; }
  std::size_t bytes_per_row() const { return bytes_per_row_; }

  // True once anything was printed on the sheet, even a raster of blank rows: a printer
  // ejects such a sheet, blank or not.
  bool marked() const { return marked_; }
  void Mark() { marked_ = true; }
  // A fresh sheet of the same paper.
  void Clear();

  bool Ink(int x, int y) const;
  // The ink of `other` where the two sheets overlap, from their top left corners; the rest
  // of this sheet is blank. Marked as `other` is.
  void CopyFrom(const Page& other);
  // Takes the ink off from column `x` to the right edge.
  void ClearFrom(int x);
  // Pixels [x0, x1) x [y0, y1), clipped to the sheet.
  void FillRect(int x0, int y0, int x1, int y1);
  // A round dot: every pixel whose centre lies within `radius` of (cx, cy), in pixels. A dot
  // smaller than a pixel still inks the pixel under its centre, so no dot is lost.
  void FillDisc(double cx, double cy, double radius);
  // The rows of the discs of one `radius` centred at height `cy`: the first row and, for it and
  // each row below, half the span's width (negative where the row misses the disc). A row of
  // dots at one height shares them, so they are worked out once for all of its dots.
  struct DiscRows {
    double cy = 0;
    int first = 0;
    std::vector<double> halves;
  };
  static void RowsOfDisc(double cy, double radius, DiscRows& rows);
  // FillDisc for a disc whose rows RowsOfDisc made: the same pixels.
  void FillDisc(double cx, const DiscRows& rows);

 private:
  void FillSpan(int y, int x0, int x1);

  Paper paper_;
  bool turned_;
  int dots_per_inch_;
  int width_;
  int height_;
  std::size_t bytes_per_row_;
  std::vector<std::uint8_t> bits_;
  bool marked_ = false;
};

}  // namespace prn
