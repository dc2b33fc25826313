#include "virtual_printer/pcl_interpreter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "virtual_printer/pcl_raster.h"
#include "virtual_printer/stream_printer.h"

namespace prn {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr double kDefaultTopMarginInch = 0.5;
// Courier 10 pitch at 6 lines per inch, the printer's default font and spacing.
constexpr double kDefaultHmiInch = 0.1;
constexpr double kDefaultVmiInch = 1.0 / 6;
// The dot grid of the print engine, which places every raster.
constexpr double kEngineDotsPerInch = 300;
// PCL values are 16-bit on the printer; larger ones are held at the limit.
constexpr double kValueLimit = 32767;

// The value field of a parameterised escape sequence: a signed value moves relative to the
// cursor, an unsigned one is absolute.
struct Value {
  double number = 0;
  bool relative = false;
};

std::optional<Paper> PaperForCode(int code) {
  switch (code) {
    case 1:
      return kExecutive;
    case 2:
      return kLetter;
    case 3:
      return kLegal;
    case 26:
      return kA4;
    default:
      return std::nullopt;
  }
}

// One number for a parameter character, group character and command letter, to switch on.
constexpr int Code(char parameter, char group, char command) {
  return parameter << 16 | group << 8 | command;
}

// Raster resolutions the printer has; another request gets the next one up.
int RasterResolution(double requested) {
  for (const int resolution : {75, 100, 150, 200, 300}) {
    if (requested <= resolution) return resolution;
  }
  return 600;
}

class PclPrinter final : public StreamPrinter {
 public:
  PclPrinter(ByteStream& stream, std::size_t start, const RenderOptions& options,
             const PageSink& sink)
      : StreamPrinter(stream, start, options, sink) {
    Reset();
  }

 private:
  void EjectAtEnd(std::size_t offset) override { Eject(offset); }

  void Step() override {
    const std::size_t start = position_;
    const std::uint8_t byte = stream_[position_++];
    switch (byte) {
      case kEsc:
        Escape(start);
        break;
      case 0x0D:  // CR
        x_ = 0;
        break;
      case 0x0A:  // LF
        MoveY(y_ + vmi_);
        break;
      case 0x0C:  // FF: the page comes out even when nothing is on it
        Eject(start);
        break;
      case 0x08:  // BS
        MoveX(x_ - hmi_);
        break;
      case 0x00:
        break;
      default:
        if (byte >= 0x20) {
          ++result_.skipped["text characters"];
          MoveX(x_ + hmi_);
        } else {
          ++result_.skipped["control codes"];
        }
    }
  }

  void Escape(std::size_t start) {
    if (!Need(1, start, "ESC")) return;
    const std::uint8_t next = stream_[position_++];
    if (next >= 0x21 && next <= 0x2F) {
      Parameterised(start, static_cast<char>(next));
      return;
    }
    switch (next) {
      case 'E':  // reset: the printer is as after power-on, so a job may end here
        if (page_.marked()) Eject(start);
        Reset();
        JobMayEnd(position_);
        return;
      case '=':  // half line feed
        MoveY(y_ + vmi_ / 2);
        return;
      default:
        ++result_.skipped[EscapeName(next)];
    }
  }

  // ESC, a parameter character, a group character (absent in a few), then one or more
  // value fields each ended by a parameter letter: lowercase when another follows, uppercase
  // for the last (ESC & l 2 a 0 O is page size 2 and orientation 0).
  void Parameterised(std::size_t start, char parameter) {
    char group = 0;
    if (!Need(1, start, "ESC " + std::string(1, parameter))) return;
    if (stream_[position_] >= 0x60 && stream_[position_] <= 0x7E) {
      group = static_cast<char>(stream_[position_++]);
    }
    for (;;) {
      Value value;
      if (!ReadValue(start, value)) return;
      if (!Need(1, start, "ESC " + std::string(1, parameter))) return;
      const std::uint8_t letter = stream_[position_];
      bool last;
      if (letter >= 0x60 && letter <= 0x7E) {
        last = false;
      } else if (letter >= 0x40 && letter <= 0x5E) {
        last = true;
      } else {
        // Not a sequence after all: the byte is taken as data again.
        ++result_.skipped["malformed escape sequences"];
        return;
      }
      ++position_;
      const char command = static_cast<char>(last ? letter : letter - 0x20);
      Execute(start, parameter, group, command, value);
      if (last || result_.error) return;
    }
  }

  bool ReadValue(std::size_t start, Value& value) {
    const auto at_end = [&] {
      if (MoreOfPage()) return false;
      Fail(start, "the stream ends inside an escape sequence");
      return true;
    };
    // The field may be padded with spaces, as in a right-aligned " 75".
    while (!at_end() && stream_[position_] == ' ') ++position_;
    if (at_end()) return false;
    bool negative = false;
    if (stream_[position_] == '+' || stream_[position_] == '-') {
      value.relative = true;
      negative = stream_[position_++] == '-';
    }
    bool fraction = false;
    double scale = 0.1;
    while (!at_end()) {
      const std::uint8_t c = stream_[position_];
      if (c >= '0' && c <= '9') {
        if (!fraction) {
          value.number = std::min(value.number * 10 + (c - '0'), 1e9);
        } else {
          value.number += (c - '0') * scale;
          scale /= 10;
        }
      } else if (c == '.' && !fraction) {
        fraction = true;
      } else {
        break;
      }
      ++position_;
    }
    if (at_end()) return false;
    value.number = std::min(value.number, kValueLimit);
    if (negative) value.number = -value.number;
    return true;
  }

  void Execute(std::size_t start, char parameter, char group, char command, Value value) {
    const std::string key =
        std::string("ESC ") + parameter + (group ? std::string(1, group) : "") + " # " + command;
    const double v = value.number;
    if (parameter == '*' && group == 'b' && command == 'W') {
      TransferRow(start, v);
      return;
    }
    if (command == 'W' || (parameter == '*' && group == 'b' && command == 'V') ||
        (parameter == '&' && group == 'p' && command == 'X')) {
      SkipData(start, key, v);
      return;
    }
    if (parameter == '%' && group == 0 && command == 'B') {
      // HP-GL/2 runs until the next escape sequence.
      while (MoreOfPage() && stream_[position_] != kEsc) ++position_;
      ++result_.skipped["HP-GL/2"];
      return;
    }
    if (parameter == '%' && group == 0 && command == 'X') {
      // The universal exit: a reset, then perhaps PJL lines up to the next escape.
      if (page_.marked()) Eject(start);
      Reset();
      SkipPjl();
      JobMayEnd(position_);
      return;
    }
    switch (Code(parameter, group, command)) {
      case Code('&', 'l', 'A'):
        SelectPaper(start, v, key);
        return;
      case Code('&', 'l', 'O'):
        if (v == 0) return;
        break;
      case Code('&', 'l', 'E'):
        if (v >= 0 && v * vmi_ <= page_.paper().height_inch) {
          top_margin_ = v * vmi_;
          HomeCursor();
        }
        return;
      case Code('&', 'l', 'C'):
        if (v >= 0) vmi_ = v / 48;
        return;
      case Code('&', 'l', 'D'):
        if (v > 0) vmi_ = 1 / v;
        return;
      case Code('&', 'k', 'H'):
        if (v >= 0) hmi_ = v / 120;
        return;
      case Code('&', 'a', 'C'):
        MoveX(value.relative ? x_ + v * hmi_ : v * hmi_);
        return;
      case Code('&', 'a', 'H'):
        MoveX(value.relative ? x_ + v / 720 : v / 720);
        return;
      case Code('&', 'a', 'R'):
        MoveY(value.relative ? y_ + v * vmi_ : (v + 0.75) * vmi_);
        return;
      case Code('&', 'a', 'V'):
        MoveY(value.relative ? y_ + v / 720 : v / 720);
        return;
      case Code('&', 'u', 'D'):
        if (v >= 96) units_per_inch_ = v;
        return;
      case Code('*', 'p', 'X'):
        MoveX(value.relative ? x_ + v / units_per_inch_ : v / units_per_inch_);
        return;
      case Code('*', 'p', 'Y'):
        MoveY(value.relative ? y_ + v / units_per_inch_ : v / units_per_inch_);
        return;
      case Code('*', 't', 'R'):
        if (!in_raster_) resolution_ = RasterResolution(v);
        return;
      case Code('*', 'r', 'S'):
        if (!in_raster_) raster_width_ = static_cast<long>(std::max(0.0, v));
        return;
      case Code('*', 'r', 'A'):
        StartRaster(v >= 1);
        return;
      case Code('*', 'r', 'B'):
        EndRaster();
        return;
      case Code('*', 'r', 'C'):
        EndRaster();
        compression_ = 0;
        return;
      case Code('*', 'b', 'M'):
        compression_ = static_cast<int>(v);
        return;
      case Code('*', 'b', 'Y'):
        if (!in_raster_) StartRaster(false);
        raster_rows_ += static_cast<long>(std::max(0.0, v));
        seed_row_.clear();
        MoveY(RasterY());
        return;
      default:
        break;
    }
    ++result_.skipped[key];
  }

  void SelectPaper(std::size_t start, double code, const std::string& key) {
    const std::optional<Paper> paper = PaperForCode(static_cast<int>(code));
    if (!paper) {
      ++result_.skipped[key + " (size " + std::to_string(static_cast<int>(code)) + ")"];
      return;
    }
    if (page_.marked()) Eject(start);
    if (paper->name != page_.paper().name) page_ = Page(*paper, options_.dots_per_inch);
    top_margin_ = kDefaultTopMarginInch;
    HomeCursor();
  }

  void SkipPjl() {
    static constexpr std::string_view kPjl = "@PJL";
    while (Has(kPjl.size()) &&
           std::equal(kPjl.begin(), kPjl.end(), stream_.Slice(position_, kPjl.size()).begin())) {
      while (MoreOfPage() && stream_[position_++] != '\n') {
      }
      ++result_.skipped["PJL lines"];
    }
  }

  void SkipData(std::size_t start, const std::string& key, double length) {
    const auto count = static_cast<std::size_t>(std::max(0.0, length));
    if (!Data(start, key, count)) return;
    position_ += count;
    ++result_.skipped[key];
  }

  bool Data(std::size_t start, const std::string& key, std::size_t count) {
    if (Has(count)) return true;
    Fail(start, key + " announces " + std::to_string(count) + " data bytes but only " +
                    std::to_string(stream_.size() - position_) + " remain");
    return false;
  }

  void StartRaster(bool at_cursor) {
    if (in_raster_) return;
    in_raster_ = true;
    // The engine lays the raster on its own grid of dots; the cursor may lie between them
    // (the first line's 0.75 x VMI is 37.5 dots).
    const auto on_engine_grid = [](double inch) {
      return std::round(inch * kEngineDotsPerInch) / kEngineDotsPerInch;
    };
    raster_left_ = at_cursor ? on_engine_grid(x_) : 0;
    raster_top_ = on_engine_grid(y_);
    raster_rows_ = 0;
    seed_row_.clear();
  }

  void EndRaster() {
    if (!in_raster_) return;
    in_raster_ = false;
    x_ = raster_left_;
  }

  double RasterY() const { return raster_top_ + static_cast<double>(raster_rows_) / resolution_; }

  void TransferRow(std::size_t start, double length) {
    const auto count = static_cast<std::size_t>(std::max(0.0, length));
    if (!Data(start, "ESC *b # W", count)) return;
    // Rows sent before a start command start raster graphics at the left margin.
    if (!in_raster_) StartRaster(false);
    const std::span<const std::uint8_t> data = stream_.Slice(position_, count);
    position_ += count;
    if (!DecodeRasterRow(compression_, data, seed_row_)) {
      ++result_.skipped["raster rows in compression method " + std::to_string(compression_)];
    }
    DrawRow(raster_rows_);
    ++raster_rows_;
    MoveY(RasterY());
    page_.Mark();
  }

  // Pixel edge, on the page picture, of a position in inches from the sheet's edge: the
  // first pixel whose centre lies at or past it.
  int Edge(double inch) const {
    return static_cast<int>(std::ceil(inch * options_.dots_per_inch - 0.5));
  }

  void DrawRow(long row) {
    const Paper& paper = page_.paper();
    const double left = paper.logical_offset_inch + raster_left_;
    const double top = top_margin_ + raster_top_;
    const double dot = 1.0 / resolution_;
    int y0 = Edge(top + static_cast<double>(row) * dot);
    int y1 = Edge(top + static_cast<double>(row + 1) * dot);
    if (y1 <= y0) {
      y0 = static_cast<int>(
          std::floor((top + (static_cast<double>(row) + 0.5) * dot) * options_.dots_per_inch));
      y1 = y0 + 1;
    }
    // The logical page clips on the right; so does a source raster width.
    const int clip_left = Edge(paper.logical_offset_inch);
    int clip_right = Edge(paper.logical_offset_inch + paper.logical_width_inch);
    long pixels = static_cast<long>(seed_row_.size()) * 8;
    if (raster_width_ > 0) pixels = std::min(pixels, raster_width_);
    if (Edge(left + static_cast<double>(pixels) * dot) > clip_right) {
      ++result_.skipped["raster rows cut at the logical page"];
    }
    for (long c = 0; c < pixels;) {
      if (!Bit(c)) {
        ++c;
        continue;
      }
      long end = c + 1;
      while (end < pixels && Bit(end)) ++end;
      int x0 = Edge(left + static_cast<double>(c) * dot);
      int x1 = Edge(left + static_cast<double>(end) * dot);
      if (x1 <= x0) {
        x0 = static_cast<int>(
            std::floor((left + (static_cast<double>(c) + 0.5) * dot) * options_.dots_per_inch));
        x1 = x0 + 1;
      }
      page_.FillRect(std::max(x0, clip_left), y0, std::min(x1, clip_right), y1);
      c = end;
    }
  }

  bool Bit(long c) const {
    return (seed_row_[static_cast<std::size_t>(c / 8)] & (0x80 >> (c % 8))) != 0;
  }

  void MoveX(double x) { x_ = std::clamp(x, 0.0, page_.paper().logical_width_inch); }
  void MoveY(double y) {
    y_ = std::clamp(y, -top_margin_, page_.paper().height_inch - top_margin_);
  }

  void HomeCursor() {
    x_ = 0;
    y_ = 0.75 * vmi_;
  }

  void Reset() {
    if (page_.paper().name != options_.paper.name)
      page_ = Page(options_.paper, options_.dots_per_inch);
    units_per_inch_ = 300;
    hmi_ = kDefaultHmiInch;
    vmi_ = kDefaultVmiInch;
    top_margin_ = kDefaultTopMarginInch;
    resolution_ = 75;
    compression_ = 0;
    raster_width_ = 0;
    in_raster_ = false;
    HomeCursor();
  }

  void Eject(std::size_t offset) {
    EmitPage(offset);
    EndRaster();
    HomeCursor();
  }

  // The cursor, in inches from the logical page's left edge and from the top margin.
  double x_ = 0;
  double y_ = 0;
  double units_per_inch_ = 300;
  double hmi_ = kDefaultHmiInch;
  double vmi_ = kDefaultVmiInch;
  double top_margin_ = kDefaultTopMarginInch;
  int resolution_ = 75;
  int compression_ = 0;
  long raster_width_ = 0;
  bool in_raster_ = false;
  double raster_left_ = 0;
  double raster_top_ = 0;
  long raster_rows_ = 0;
  std::vector<std::uint8_t> seed_row_;
};

}  // namespace

RenderResult InterpretPcl(ByteStream& stream, std::size_t start, const RenderOptions& options,
                          const PageSink& sink) {
  return PclPrinter(stream, start, options, sink).Run();
}

}  // namespace prn
