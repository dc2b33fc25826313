/*
 * Supplies the fake screen, the scripted printer port and the stream decoders that the hardcopy
 * tests share. A test draws on a PictureScreen, a dump reads it through GetPixel and sends bytes
 * that ScriptedPort records, and DecodeEpson or DecodePcl turns those bytes back into rows of '#'
 * and '.' to set against ViewportRows. The decoders walk the stream with a StreamReader that
 * throws at the first mismatch, so wrong framing fails a test even where the picture would look
 * right.
 */
#include "hardcopy_support.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "pc/program_end.h"

namespace hardcopy_test {
namespace {

// Reads a stream front to back; every mismatch throws with its offset.
class StreamReader {
 public:
  // Keeps a reference, so the stream must outlive the reader.
  explicit StreamReader(const Bytes& stream) : stream_(stream) {}

  bool AtEnd() const { return offset_ == stream_.size(); }
  std::size_t offset() const { return offset_; }

  std::uint8_t Next() {
    if (AtEnd()) Fail("unexpected end of the stream");
    return stream_[offset_++];
  }
  Bytes Take(std::size_t count) {
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(Next());
    return out;
  }
  void Expect(const Bytes& expected, const char* what) {
    // Kept because Take moves the offset on; Fail then adds the offset after the bytes read.
    const std::size_t start = offset_;
    const Bytes got = Take(expected.size());
    if (got != expected) {
      Fail(std::string(what) + " at byte " + std::to_string(start) + ": expected " +
           ToHex(expected) + ", got " + ToHex(got));
    }
  }
  // Moves nothing. With too few bytes left it answers false, and the caller's next Take reports
  // the short stream.
  bool LooksAt(const Bytes& expected) const {
    if (stream_.size() - offset_ < expected.size()) return false;
    return std::equal(expected.begin(), expected.end(),
                      stream_.begin() + static_cast<std::ptrdiff_t>(offset_));
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw std::runtime_error(message + " (offset " + std::to_string(offset_) + ")");
  }

 private:
  const Bytes& stream_;
  std::size_t offset_ = 0;
};

// Digits stand for their own value; other characters are not checked.
std::uint8_t ColourOf(char c) {
  if (c == '.') return 0;
  if (c == '#') return 15;
  return static_cast<std::uint8_t>(c - '0');
}

}  // namespace

// The byte is recorded whatever the answer, and its index is the count recorded before it. Only
// the one scripted index gets the fault status; later bytes are answered ready again.
std::uint8_t ScriptedPort::PrintByte(std::uint8_t port, std::uint8_t byte) {
  if (on_byte) on_byte();
  const std::size_t index = bytes.size();
  bytes.push_back(byte);
  ports.push_back(port);
  return index == fail_index ? fail_status : pc::printer_status::kReady;
}

PictureScreen::PictureScreen(int width, int height)
    : width(width),
      height(height),
      pixels(static_cast<std::size_t>(width * height), 0),
      viewport{0, 0, width - 1, height - 1} {}

// The first row sets the width. An empty list or a shorter later row throws from at(), while extra
// characters in a longer row are ignored.
PictureScreen::PictureScreen(const std::vector<std::string>& rows)
    : PictureScreen(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size())) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      Set(x, y, ColourOf(rows[static_cast<std::size_t>(y)].at(static_cast<std::size_t>(x))));
  }
}

// Coordinates are relative to the viewport, but the clipping is against the screen: with a margin
// of 4, row -1 reads screen row 3. Points off the screen read as colour 0.
int PictureScreen::GetPixel(int x, int y) const {
  const int sx = viewport.left + x;
  const int sy = viewport.top + y;
  if (sx < 0 || sy < 0 || sx >= width || sy >= height) return 0;
  return pixels[static_cast<std::size_t>(sy * width + sx)];
}

// Takes screen coordinates, unlike GetPixel. Points off the screen are dropped, which lets
// PaintPattern draw on small screens.
void PictureScreen::Set(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(colour);
}

void PictureScreen::SetMargin(int margin) {
  // The corners are inclusive: 640 x 200 with a margin of 4 gives columns 4 to 635 and rows 4 to
  // 195, so 632 x 192 pixels. The pixels themselves stay as they are.
  viewport = {margin, margin, width - 1 - margin, height - 1 - margin};
}

std::vector<std::string> PictureScreen::ViewportRows() const {
  std::vector<std::string> rows;
  for (int y = 0; y <= viewport.bottom - viewport.top; ++y) {
    std::string row;
    for (int x = 0; x <= viewport.right - viewport.left; ++x) {
      row.push_back(GetPixel(x, y) != 0 ? '#' : '.');
    }
    rows.push_back(row);
  }
  return rows;
}

// Drawn relative to the viewport, so set the margin first. The lone dots step 9 columns and one
// row, which puts dot j on bit j and band row j: for j = 3, column 67 is bit 3 of its byte and row
// 19 is row 3 of its band.
void PaintPattern(PictureScreen& screen) {
  const hardcopy::Viewport& v = screen.viewport;
  for (int x = v.left; x <= v.right; ++x) {
    screen.Set(x, v.top, 1);
    screen.Set(x, v.bottom, 2);
  }
  for (int y = v.top; y <= v.bottom; ++y) {
    screen.Set(v.left, y, 3);
    screen.Set(v.right, y, 15);
  }
  for (int i = 0; v.left + i <= v.right && v.top + i <= v.bottom; ++i) {
    screen.Set(v.left + i, v.top + i, 7);
  }
  // Lone dots in each of the 8 rows of a band and each bit of a raster byte.
  for (int j = 0; j < 8; ++j) screen.Set(v.left + 40 + 9 * j, v.top + 16 + j, 1 + j);
  // A solid block (clipped to the screen): every bit of the bytes it covers.
  for (int y = v.top + 30; y < v.top + 46 && y <= v.bottom; ++y) {
    for (int x = v.left + 100; x < v.left + 124 && x <= v.right; ++x) screen.Set(x, y, 4);
  }
}

// header_size counts the command bytes without the two width bytes that follow them.
EpsonDecoded DecodeEpson(const Bytes& stream, std::size_t header_size) {
  StreamReader in(stream);
  EpsonDecoded out;
  in.Expect(Hex("1B 33 18"), "line spacing ESC 3 24");
  while (!in.AtEnd()) {
    Bytes header = in.Take(header_size + 2);
    if (header[0] != 0x1B) in.Fail("band header does not start with ESC: " + ToHex(header));
    // Low byte first: 78 02 gives 120 + 256 * 2 = 632.
    const std::size_t width = header[header_size] + 256u * header[header_size + 1];
    // Equal headers also mean equal widths, so the decoded rows all have the same length.
    if (!out.band_headers.empty() && header != out.band_headers.front()) {
      in.Fail("band header " + ToHex(header) + " differs from the first");
    }
    out.band_headers.push_back(header);
    std::vector<std::string> band(8, std::string(width, '.'));
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t column = in.Next();
      for (int j = 0; j < 8; ++j) {
        if (column & (0x80 >> j)) band[static_cast<std::size_t>(j)][x] = '#';
      }
    }
    in.Expect(Hex("0D 0A"), "band line end");
    // Always 8 rows, so a picture whose height is no multiple of 8 comes back with extra rows at
    // the end.
    out.rows.insert(out.rows.end(), band.begin(), band.end());
  }
  return out;
}

PclDecoded DecodePcl(const Bytes& stream) {
  StreamReader in(stream);
  PclDecoded out;
  in.Expect(Hex("1B 45"), "reset");
  in.Expect(Hex("1B 2A 74"), "resolution ESC * t");
  const Bytes resolution = in.Take(3);
  out.resolution.assign(resolution.begin(), resolution.end());
  in.Expect(Hex("52"), "resolution R");
  in.Expect(Hex("1B 26 61 35 43"), "cursor to column 5");
  in.Expect(Hex("1B 2A 72 31 41"), "start raster");
  const Bytes end_raster = Hex("1B 2A 72 42");
  // End raster and a row record share their first two bytes, so the whole command is compared
  // before anything is consumed. A stream without it ends in a throw from Take or Next.
  while (!in.LooksAt(end_raster)) {
    Bytes header = in.Take(3);
    if (header != Hex("1B 2A 62")) in.Fail("row record does not start with ESC * b");
    std::size_t count = 0;
    // Digits build the count up to the W: '7' then '9' gives 7 * 10 + 9 = 79. A W at once means 0
    // and an empty row.
    for (std::uint8_t c = in.Next(); c != 'W'; c = in.Next()) {
      if (c < '0' || c > '9') in.Fail("row count is not decimal");
      count = count * 10 + (c - '0');
      header.push_back(c);
    }
    header.push_back('W');
    out.row_headers.push_back(header);
    std::string row;
    // Raster bytes are taken by count, since their values may look like commands.
    for (const std::uint8_t byte : in.Take(count)) {
      for (int j = 0; j < 8; ++j) row.push_back(byte & (0x80 >> j) ? '#' : '.');
    }
    out.rows.push_back(row);
  }
  in.Expect(Concat({end_raster, Hex("1B 45 1B 45")}), "end raster and two resets");
  if (!in.AtEnd()) in.Fail("bytes after the last reset");
  return out;
}

Bytes Hex(const std::string& text) {
  Bytes out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Repeat(const Bytes& part, std::size_t times) {
  Bytes out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::string ToHex(const Bytes& bytes) {
  std::string out;
  for (const std::uint8_t byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X ", byte);
    out += pair;
  }
  // Without the trailing blank the text can be compared with literals such as "1B 4B C8 02".
  if (!out.empty()) out.pop_back();
  return out;
}

// Only ProgramEnd is caught; other exceptions go on to the test.
int EndStatusOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const pc::ProgramEnd& end) {
    return end.status();
  }
  return -1;
}

PrinterRig::PrinterRig() { hardcopy::SetUpPrinterChannels(channels, machine); }

}  // namespace hardcopy_test
