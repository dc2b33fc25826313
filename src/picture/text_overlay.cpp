#include "picture/text_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "pc/cp437.h"

namespace picture {
namespace {

// What a place costs a text: covering a text laid out before is all but ruled out, going
// above a text that lies above it or touching the end of one nearly so. Covering a line or a
// mark is to be avoided; moving along its line costs a little, and moving to the next line,
// away from its tick, more than a line cell covered.
constexpr int kCoverTextCost = 1000;
constexpr int kAboveTextCost = 500;
constexpr int kBesideTextCost = 300;
constexpr int kCoverLineCost = 10;
constexpr int kLineMoveTowardCost = 15;
constexpr int kLineMoveAwayCost = 25;
constexpr int kMoveAlongCost = 1;
constexpr int kMovesAlong[] = {0, -1, 1, -2, 2};

// Codes the PC's font draws blank.
bool IsBlank(char c) {
  const auto code = static_cast<std::uint8_t>(c);
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

enum class Anchor { kStart, kMiddle, kEnd };

// One text as it is to be laid out: its written characters, along a row or down a column
// ("its line"), and where its ink lies in pixels.
struct TextRun {
  const pc::TextHint* hint = nullptr;
  std::string_view visible;
  bool vertical = false;
  int ink_top_px = 0;
  int ink_bottom_px = 0;  // one past the last row
  int line = 0;           // the row (or column) it stands in
  int toward = 1;         // the neighbour line nearer its ink's middle
  int start = 0;          // its first column (or row)
};

// Cells along and across a text's line: columns and rows, or rows and columns.
struct Axes {
  int cells_along;
  int pixels_along;
  int cells_across;
  int pixels_across;
};

Axes AxesOf(const OverlayGeometry& geometry, bool vertical) {
  if (vertical) return {geometry.rows, geometry.height_px, geometry.columns, geometry.width_px};
  return {geometry.columns, geometry.width_px, geometry.rows, geometry.height_px};
}

double ToCells(double px, int cells, int pixels) { return px * cells / pixels; }

int FloorCell(double cells) { return static_cast<int>(std::floor(cells)); }

// The cell whose blocks show pixel `px`: the scaled picture has two pixels a cell, and target
// pixel t covers the source pixels from t * pixels / (2 * cells) on, rounded down.
int CellOfPixel(int px, int cells, int pixels) {
  if (px < 0) return -1;
  const long long subpixels = 2LL * cells;
  const long long target = ((px + 1LL) * subpixels + pixels - 1) / pixels - 1;
  return static_cast<int>(target / 2);
}

TextRun RunOf(const pc::TextHint& hint, const OverlayGeometry& geometry) {
  TextRun run;
  run.hint = &hint;
  const std::string_view text = hint.text;
  const std::size_t first = text.find_first_not_of(std::string_view(" \0\xFF", 3));
  if (first == std::string_view::npos) return run;
  std::size_t last = text.size() - 1;
  while (IsBlank(text[last])) --last;
  run.visible = text.substr(first, last - first + 1);
  run.vertical = hint.direction == pc::TextDirection::kVertical;
  const Anchor anchor = first > 0                ? Anchor::kEnd
                        : last + 1 < text.size() ? Anchor::kStart
                                                 : Anchor::kMiddle;

  const int glyph_along = run.vertical ? hint.cell_height_px : hint.cell_width_px;
  const int glyph_across = run.vertical ? hint.cell_width_px : hint.cell_height_px;
  const int origin_along = run.vertical ? hint.y : hint.x;
  const int origin_across = run.vertical ? hint.x : hint.y;
  const auto count = static_cast<int>(run.visible.size());
  const double ink_begin = origin_along + static_cast<double>(first) * glyph_along;
  const double ink_end = ink_begin + static_cast<double>(count) * glyph_along;
  const Axes axes = AxesOf(geometry, run.vertical);
  const auto along = [&](double px) { return ToCells(px, axes.cells_along, axes.pixels_along); };
  switch (anchor) {
    case Anchor::kEnd:
      run.start = FloorCell(along(ink_end - glyph_along / 2.0)) - count + 1;
      break;
    case Anchor::kStart:
      run.start = FloorCell(along(ink_begin + glyph_along / 2.0));
      break;
    case Anchor::kMiddle:
      run.start = FloorCell(along((ink_begin + ink_end) / 2) - count / 2.0 + 0.5);
      break;
  }
  const double middle =
      ToCells(origin_across + glyph_across / 2.0, axes.cells_across, axes.pixels_across);
  run.line = std::clamp(FloorCell(middle), 0, axes.cells_across - 1);
  run.toward = middle - FloorCell(middle) >= 0.5 ? 1 : -1;
  run.ink_top_px = run.vertical ? static_cast<int>(ink_begin) : hint.y;
  run.ink_bottom_px = run.vertical ? static_cast<int>(ink_end) : hint.y + hint.cell_height_px;
  return run;
}

bool OnOnePixelLine(const TextRun& a, const TextRun& b) {
  if (a.vertical != b.vertical) return false;
  if (a.vertical) return a.hint->x == b.hint->x && a.hint->cell_width_px == b.hint->cell_width_px;
  return a.hint->y == b.hint->y && a.hint->cell_height_px == b.hint->cell_height_px;
}

// A text that leaves the picture moves in, unless it is longer than the picture.
int KeptInside(int start, int count, int cells) {
  if (count > cells) return start;
  return std::clamp(start, 0, cells - count);
}

class Layout {
 public:
  Layout(const OverlayGeometry& geometry, std::span<const std::uint8_t> line_cells)
      : geometry_(geometry),
        cell_count_(static_cast<std::size_t>(geometry.columns) *
                    static_cast<std::size_t>(geometry.rows)),
        cells_(cell_count_),
        drawn_order_(cell_count_, -1),
        taken_(cell_count_, kFree),
        avoid_(cell_count_, 0) {
    if (line_cells.size() == cell_count_) avoid_.assign(line_cells.begin(), line_cells.end());
  }

  // The cell of a mark's centre, or -1 off the picture.
  long MarkCell(const pc::MarkHint& mark) const {
    return CellIndex(CellOfPixel(mark.x, geometry_.columns, geometry_.width_px),
                     CellOfPixel(mark.y, geometry_.rows, geometry_.height_px));
  }

  void AvoidMarks(const std::vector<pc::MarkHint>& marks) {
    for (const pc::MarkHint& mark : marks) {
      const long cell = MarkCell(mark);
      if (cell >= 0) avoid_[static_cast<std::size_t>(cell)] = 1;
    }
  }

  // Texts drawn on one pixel row (or column) stay on one line of cells: the group moves to
  // the line that costs its texts least, then each takes its best place along it.
  void PlaceGroup(std::span<TextRun> group) {
    const TextRun& first = group.front();
    const int lines = AxesOf(geometry_, first.vertical).cells_across;
    int best_cost = -1;
    int best_line = first.line;
    for (const int line_move : {0, first.toward, -first.toward}) {
      const int line = first.line + line_move;
      if (line < 0 || line >= lines) continue;
      const int line_cost = line_move == 0              ? 0
                            : line_move == first.toward ? kLineMoveTowardCost
                                                        : kLineMoveAwayCost;
      int cost = 0;
      for (const TextRun& run : group) cost += line_cost + BestAlong(run, line).cost;
      if (best_cost < 0 || cost < best_cost) {
        best_cost = cost;
        best_line = line;
      }
    }
    for (TextRun& run : group) {
      run.start = BestAlong(run, best_line).start;
      run.line = best_line;
      Commit(run);
    }
  }

  void PlaceMark(const pc::MarkHint& mark) {
    const long cell = MarkCell(mark);
    if (cell < 0) return;
    Write(static_cast<std::size_t>(cell),
          {MarkGlyph(mark.shape), MarkAscii(mark.shape), mark.colour}, mark.order);
  }

  std::vector<OverlayCell> TakeCells() { return std::move(cells_); }

 private:
  long CellIndex(int column, int row) const {
    if (column < 0 || row < 0 || column >= geometry_.columns || row >= geometry_.rows) return -1;
    return static_cast<long>(row) * geometry_.columns + column;
  }

  long TextCell(const TextRun& run, int i) const {
    return run.vertical ? CellIndex(run.line, run.start + i) : CellIndex(run.start + i, run.line);
  }

  struct Place {
    int cost;
    int start;
  };

  Place BestAlong(const TextRun& run, int line) const {
    const int cells = AxesOf(geometry_, run.vertical).cells_along;
    const auto count = static_cast<int>(run.visible.size());
    Place best{-1, KeptInside(run.start, count, cells)};
    for (const int move : kMovesAlong) {
      const int start = KeptInside(run.start + move, count, cells);
      const int cost = kMoveAlongCost * std::abs(start - run.start) + CostAt(run, line, start);
      if (best.cost < 0 || cost < best.cost) best = {cost, start};
    }
    return best;
  }

  void Commit(const TextRun& run) {
    const auto count = static_cast<int>(run.visible.size());
    for (int i = 0; i < count; ++i) {
      const long cell = TextCell(run, i);
      if (cell < 0) continue;
      const auto code = static_cast<std::uint8_t>(run.visible[static_cast<std::size_t>(i)]);
      Write(static_cast<std::size_t>(cell),
            {pc::Cp437ToUnicode(code), pc::Cp437ToAscii(code), run.hint->colour}, run.hint->order);
      taken_[static_cast<std::size_t>(cell)] = kText;
    }
    // A blank cell before and after keeps two texts on one line apart.
    for (const int i : {-1, count}) {
      const long cell = TextCell(run, i);
      if (cell >= 0 && taken_[static_cast<std::size_t>(cell)] == kFree) {
        taken_[static_cast<std::size_t>(cell)] = kBesideText;
      }
    }
    placed_.push_back(run);
  }

  int CostAt(const TextRun& run, int line, int start) const {
    TextRun at = run;
    at.line = line;
    at.start = start;
    const auto count = static_cast<int>(run.visible.size());
    int cost = 0;
    for (int i = 0; i < count; ++i) {
      const long cell = TextCell(at, i);
      if (cell < 0) continue;
      const std::uint8_t taken = taken_[static_cast<std::size_t>(cell)];
      if (taken == kText) {
        cost += kCoverTextCost;
      } else if (taken == kBesideText) {
        cost += kBesideTextCost;
      } else if (avoid_[static_cast<std::size_t>(cell)] != 0) {
        cost += kCoverLineCost;
      }
    }
    // A row of text keeps below the rows of text that lie above it where they overlap.
    if (!run.vertical) {
      for (const TextRun& other : placed_) {
        if (other.vertical || other.ink_bottom_px > run.ink_top_px || line > other.line) continue;
        const int other_end = other.start + static_cast<int>(other.visible.size());
        if (start < other_end && other.start < start + count) cost += kAboveTextCost;
      }
    }
    return cost;
  }

  void Write(std::size_t cell, const OverlayCell& value, int order) {
    if (drawn_order_[cell] > order) return;
    cells_[cell] = value;
    drawn_order_[cell] = order;
  }

  OverlayGeometry geometry_;
  std::size_t cell_count_;
  std::vector<OverlayCell> cells_;
  std::vector<int> drawn_order_;  // of the hint a cell shows, -1 for none
  // Whether a text laid out before holds the cell or stands next to it.
  static constexpr std::uint8_t kFree = 0;
  static constexpr std::uint8_t kBesideText = 1;
  static constexpr std::uint8_t kText = 2;
  std::vector<std::uint8_t> taken_;
  std::vector<std::uint8_t> avoid_;
  std::vector<TextRun> placed_;
};

}  // namespace

char32_t MarkGlyph(pc::MarkShape shape) {
  switch (shape) {
    case pc::MarkShape::kPlus:
      return U'+';
    case pc::MarkShape::kCross:
      return U'x';
    case pc::MarkShape::kDiamond:
      return U'\u25C6';
    case pc::MarkShape::kStar:
      return U'*';
    case pc::MarkShape::kFork:
      return U'Y';
  }
  return U'?';
}

char MarkAscii(pc::MarkShape shape) {
  const char32_t glyph = MarkGlyph(shape);
  return glyph < 0x80 ? static_cast<char>(glyph) : 'o';
}

std::vector<OverlayCell> LayOutHints(const pc::GraphicsHints& hints,
                                     const OverlayGeometry& geometry,
                                     std::span<const std::uint8_t> line_cells) {
  if (geometry.columns <= 0 || geometry.rows <= 0 || geometry.width_px <= 0 ||
      geometry.height_px <= 0) {
    return {};
  }
  Layout layout(geometry, line_cells);
  layout.AvoidMarks(hints.marks);
  std::vector<TextRun> runs;
  runs.reserve(hints.texts.size());
  for (const pc::TextHint& hint : hints.texts) {
    TextRun run = RunOf(hint, geometry);
    if (!run.visible.empty()) runs.push_back(run);
  }
  // Rows of text first, from the top, so that a text pushed aside by one above it can still
  // keep its order; columns of text after them, as the tick numbers must stay whole.
  std::stable_sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) {
    if (a.vertical != b.vertical) return b.vertical;
    return a.ink_top_px < b.ink_top_px;
  });
  // Groups of texts on one pixel line, each in the order of its first text.
  std::vector<bool> grouped(runs.size(), false);
  std::vector<TextRun> group;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (grouped[i]) continue;
    group.clear();
    for (std::size_t j = i; j < runs.size(); ++j) {
      if (!grouped[j] && OnOnePixelLine(runs[i], runs[j])) {
        grouped[j] = true;
        group.push_back(runs[j]);
      }
    }
    layout.PlaceGroup(group);
  }
  for (const pc::MarkHint& mark : hints.marks) layout.PlaceMark(mark);
  return layout.TakeCells();
}

}  // namespace picture
