#include "virtual_printer/escp_interpreter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "virtual_printer/stream_printer.h"

namespace prn {
namespace {

// The head moves in 1/720 inch, a common multiple of every bit-image density below, and the
// paper in 1/216 inch, the finest ESC 3 / ESC J step.
constexpr int kXUnitsPerInch = 720;
constexpr int kYUnitsPerInch = 216;
// Column 0 of the print line lies a quarter inch from the sheet's left edge, and the line is
// 8 inches long (80 columns of pica), as on an 80-column carriage; the first line prints a
// quarter inch below the top of the sheet. A sheet whose print is wider than that is put out
// turned, its long side across, when the print fits so (the line then runs to the sheet's
// right edge); otherwise it is cut at the 8 inches, as a narrow carriage would cut it.
constexpr double kLeftEdgeInch = 0.25;
constexpr long kLineWidth = 8 * kXUnitsPerInch;
constexpr long kTopOfForm = kYUnitsPerInch / 4;
// The pins of a 9-pin head are 1/72 inch apart.
constexpr int kPinPitch = kYUnitsPerInch / 72;
constexpr long kSixthInch = kYUnitsPerInch / 6;
// A character of the default 10 characters per inch.
constexpr long kPicaWidth = kXUnitsPerInch / 10;

constexpr std::uint8_t kEsc = 0x1B;

// ESC * m: horizontal density in dots per inch of the 8-dot modes 0 to 7.
constexpr int kStarModeDensity[8] = {60, 120, 120, 240, 80, 72, 90, 144};

// Commands of fixed length that the printer carries out without drawing, by the number of
// parameter bytes after ESC and the command letter.
int FixedParameterCount(std::uint8_t command) {
  switch (command) {
    case '?':   // reassign bit-image mode
    case '$':   // absolute horizontal position (handled)
    case '\\':  // relative horizontal position (handled)
    case 'e':
    case 'f':
      return 2;
    case ':':  // copy ROM characters: NUL n NUL
      return 3;
    case '3':
    case 'A':
    case 'J':
    case 'j':
    case 'N':
    case 'Q':
    case 'l':
    case 'W':
    case '-':
    case '_':
    case 'x':
    case 'k':
    case 't':
    case 'R':
    case 'S':
    case 'U':
    case 'p':
    case '!':
    case '%':
    case '/':
    case 'a':
    case 'I':
    case 'm':
    case 'i':
    case 's':
    case 'r':
    case '+':
    case 'q':
    case 'w':
    case 0x19:  // cut-sheet feeder control
      return 1;
    default:
      return 0;
  }
}

class EscpPrinter final : public StreamPrinter {
 public:
  EscpPrinter(ByteStream& stream, std::size_t start, const RenderOptions& options,
              const PageSink& sink)
      : StreamPrinter(stream, start, options, sink),
        sheet_length_(std::lround(options.paper.height_inch * kYUnitsPerInch)),
        turned_line_(static_cast<long>(
            (std::max(options.paper.width_inch, options.paper.height_inch) - kLeftEdgeInch) *
            kXUnitsPerInch)),
        turned_depth_(static_cast<long>(
            std::min(options.paper.width_inch, options.paper.height_inch) * kYUnitsPerInch)) {}

 private:
  // The sheet the head prints on: the paper, or once the print has gone past the line, a
  // sheet as wide as the paper is long, which keeps the print whole until the sheet comes out.
  Page& Sheet() { return wide_ ? *wide_ : page_; }
  void Widen() {
    Paper platen = options_.paper;
    platen.width_inch = std::max(platen.width_inch, platen.height_inch);
    wide_.emplace(platen, options_.dots_per_inch);
    wide_->CopyFrom(page_);
  }

  const Page& Finished() override {
    const bool wide = wide_.has_value();
    const bool turns = wide && widest_ <= turned_line_ && deepest_ <= turned_depth_;
    if (wide) {
      out_.emplace(options_.paper, options_.dots_per_inch, turns);
      out_->CopyFrom(*wide_);
      wide_.reset();
    }
    if (wide && !turns) {
      // Ink from the dots of the first column past the line on is cut away.
      const double cut_inch = kLeftEdgeInch + static_cast<double>(kLineWidth) / kXUnitsPerInch;
      out_->ClearFrom(static_cast<int>(std::lround(cut_inch * options_.dots_per_inch)));
      result_.skipped["bit-image columns past the right margin"] += columns_past_line_;
    }
    widest_ = 0;
    deepest_ = 0;
    columns_past_line_ = 0;
    return wide ? *out_ : page_;
  }

  void EjectAtEnd(std::size_t offset) override { EjectSheet(offset); }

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
      case 0x0A:  // LF: one line at the current spacing, back to the left margin
        x_ = 0;
        Feed(line_spacing_, start);
        break;
      case 0x0C:  // FF
        EjectSheet(start);
        x_ = 0;
        y_ = kTopOfForm;
        // A job ends with its last sheet, the CR LF sent after the form feed included: they
        // only move the head over the blank sheet, so a stop there loses nothing.
        JobMayEnd(FollowedByLineEnd() ? position_ + 2 : position_);
        break;
      case 0x00:
        break;
      default:
        if ((byte >= 0x20 && byte < 0x7F) || byte >= 0xA0) {
          ++result_.skipped["text characters"];
          x_ += kPicaWidth;
        } else {
          ++result_.skipped["control codes"];
        }
    }
  }

  void Escape(std::size_t start) {
    if (!Need(1, start, "ESC")) return;
    const std::uint8_t command = stream_[position_++];
    switch (command) {
      case '@':  // reset: the spacing returns to 1/6 inch, the paper stays where it is
        line_spacing_ = kSixthInch;
        x_ = 0;
        return;
      case '0':
        line_spacing_ = kYUnitsPerInch / 8;
        return;
      case '1':
        line_spacing_ = 7 * kYUnitsPerInch / 72;
        return;
      case '2':
        line_spacing_ = kSixthInch;
        return;
      case 'K':
        BitImage(start, "ESC K", 60);
        return;
      case 'L':
        BitImage(start, "ESC L", 120);
        return;
      case 'Y':
        BitImage(start, "ESC Y", 120);
        return;
      case 'Z':
        BitImage(start, "ESC Z", 240);
        return;
      case '*':
        StarBitImage(start);
        return;
      case '^':  // 9-dot graphics: two bytes a column
        if (!Need(1, start, "ESC ^")) return;
        ++position_;
        SkipGraphics(start, "ESC ^", 2);
        return;
      default:
        break;
    }
    const int count = FixedParameterCount(command);
    if (count > 0) {
      if (!Need(static_cast<std::size_t>(count), start, EscapeName(command))) return;
      const std::uint8_t n = stream_[position_];
      const int pair = stream_[position_] | (count > 1 ? stream_[position_ + 1] << 8 : 0);
      position_ += static_cast<std::size_t>(count);
      switch (command) {
        case '3':
          line_spacing_ = n;
          return;
        case 'A':
          line_spacing_ = n * kPinPitch;
          return;
        case 'J':
          Feed(n, start);
          return;
        case 'j':
          y_ = std::max(0L, y_ - n);
          return;
        case '$':  // absolute position in 1/60 inch
          x_ = pair * (kXUnitsPerInch / 60);
          return;
        case '\\':  // relative position in 1/120 inch, two's complement
          x_ = std::max(0L, x_ + static_cast<std::int16_t>(pair) * (kXUnitsPerInch / 120));
          return;
        default:
          break;
      }
    } else if (!SkipVariable(command, start)) {
      return;
    }
    ++result_.skipped[EscapeName(command)];
  }

  // The commands whose length depends on their parameters; false when the stream broke.
  bool SkipVariable(std::uint8_t command, std::size_t start) {
    const std::string name = EscapeName(command);
    switch (command) {
      case 'C':  // page length in lines, or ESC C NUL n in inches
        if (!Need(1, start, name)) return false;
        if (stream_[position_++] == 0) {
          if (!Need(1, start, name)) return false;
          ++position_;
        }
        return true;
      case 'b':  // vertical tab channel: n, then stops up to NUL
        if (!Need(1, start, name)) return false;
        ++position_;
        return SkipToNul(start, name);
      case 'B':  // vertical tabs
      case 'D':  // horizontal tabs
        return SkipToNul(start, name);
      case '&': {  // user characters: NUL first last, then 12 bytes a character
        if (!Need(3, start, name)) return false;
        const int first = stream_[position_ + 1];
        const int last = stream_[position_ + 2];
        position_ += 3;
        const auto length = static_cast<std::size_t>(std::max(0, last - first + 1) * 12);
        if (!Need(length, start, name)) return false;
        position_ += length;
        return true;
      }
      case '(': {  // extended command: letter, length low, high, data
        if (!Need(3, start, name)) return false;
        const auto length =
            static_cast<std::size_t>(stream_[position_ + 1] | stream_[position_ + 2] << 8);
        position_ += 3;
        if (!Need(length, start, name)) return false;
        position_ += length;
        return true;
      }
      default:
        return true;
    }
  }

  bool FollowedByLineEnd() {
    return Has(2) && stream_[position_] == 0x0D && stream_[position_ + 1] == 0x0A;
  }

  bool SkipToNul(std::size_t start, const std::string& name) {
    while (MoreOfPage()) {
      if (stream_[position_++] == 0) return true;
    }
    Fail(start, "the stream ends inside " + name);
    return false;
  }

  void StarBitImage(std::size_t start) {
    if (!Need(1, start, "ESC *")) return;
    const std::uint8_t mode = stream_[position_++];
    const std::string name = "ESC * " + std::to_string(mode);
    if (mode < 8) {
      BitImage(start, name, kStarModeDensity[mode]);
    } else if (mode >= 32 && mode <= 40) {
      SkipGraphics(start, name + " (24-pin)", 3);
    } else if (mode >= 71 && mode <= 73) {
      SkipGraphics(start, name + " (48-pin)", 6);
    } else {
      SkipGraphics(start, name + " (unknown mode)", 1);
    }
  }

  // Reads n1 n2 and answers the column count, or -1 when the data is not all there.
  long Columns(std::size_t start, const std::string& name, int bytes_per_column) {
    if (!Need(2, start, name)) return -1;
    const long columns = stream_[position_] | stream_[position_ + 1] << 8;
    position_ += 2;
    const auto length = static_cast<std::size_t>(columns * bytes_per_column);
    if (!Has(length)) {
      Fail(start, name + " announces " + std::to_string(length) + " data bytes but only " +
                      std::to_string(stream_.size() - position_) + " remain");
      return -1;
    }
    return columns;
  }

  void SkipGraphics(std::size_t start, const std::string& name, int bytes_per_column) {
    const long columns = Columns(start, name, bytes_per_column);
    if (columns < 0) return;
    position_ += static_cast<std::size_t>(columns * bytes_per_column);
    ++result_.skipped[name];
  }

  void BitImage(std::size_t start, const std::string& name, int dots_per_inch) {
    const long columns = Columns(start, name, 1);
    if (columns < 0) return;
    const long step = kXUnitsPerInch / dots_per_inch;
    const double scale = options_.dots_per_inch;
    const double radius = options_.pin_diameter_inch * scale / 2;
    // Dot centres sit half a pin pitch right of and below the head's position.
    const double half_pin = 0.5 / 72;
    const double top = static_cast<double>(y_) / kYUnitsPerInch + half_pin;
    // The eight pins' dots of this band lie at eight heights.
    for (std::size_t pin = 0; pin < pin_rows_.size(); ++pin) {
      Page::RowsOfDisc((top + static_cast<double>(pin) / 72.0) * scale, radius, pin_rows_[pin]);
    }
    long past_margin = 0;
    for (long k = 0; k < columns; ++k) {
      const std::uint8_t bits = stream_[position_ + static_cast<std::size_t>(k)];
      const long column_x = x_ + k * step;
      if (bits != 0) {
        widest_ = std::max(widest_, column_x + 1);
        deepest_ = std::max(deepest_, y_ + 8 * kPinPitch);
      }
      if (column_x >= turned_line_) {
        ++past_margin;
        continue;
      }
      if (column_x >= kLineWidth) ++columns_past_line_;
      if (bits == 0) continue;
      if (column_x >= kLineWidth && !wide_) Widen();
      const double cx =
          (kLeftEdgeInch + static_cast<double>(column_x) / kXUnitsPerInch + half_pin) * scale;
      for (int pin = 0; pin < 8; ++pin) {
        if ((bits & (0x80 >> pin)) == 0) continue;
        Sheet().FillDisc(cx, pin_rows_[static_cast<std::size_t>(pin)]);
      }
    }
    if (past_margin > 0) result_.skipped["bit-image columns past the right margin"] += past_margin;
    position_ += static_cast<std::size_t>(columns);
    x_ += columns * step;
    page_.Mark();
    if (wide_) wide_->Mark();
  }

  // Moves the paper up; past the end of the sheet the next sheet of the continuous form
  // comes under the head.
  void Feed(long distance, std::size_t start) {
    y_ += distance;
    while (y_ >= sheet_length_ && !result_.error) {
      EjectSheet(start);
      y_ -= sheet_length_;
    }
  }

  void EjectSheet(std::size_t offset) { EmitPage(offset); }

  long sheet_length_;
  // The line of a turned sheet and how far down its print may go, in head and paper units.
  long turned_line_;
  long turned_depth_;
  // The wide sheet while the print on it is wider than the line, and the page made of it.
  std::optional<Page> wide_;
  std::optional<Page> out_;
  // The print of the sheet on the platen: just past its last inked column's place, its foot,
  // and the columns past the 8-inch line that a cut would lose.
  // The rows of a pin's dot at each of the band's eight heights (BitImage).
  std::array<Page::DiscRows, 8> pin_rows_;
  long widest_ = 0;
  long deepest_ = 0;
  long columns_past_line_ = 0;
  long x_ = 0;
  long y_ = kTopOfForm;
  long line_spacing_ = kSixthInch;
};

}  // namespace

RenderResult InterpretEscp(ByteStream& stream, std::size_t start, const RenderOptions& options,
                           const PageSink& sink) {
  return EscpPrinter(stream, start, options, sink).Run();
}

}  // namespace prn
