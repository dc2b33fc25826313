#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "pc/machine.h"

namespace plot {

// Adapter codes, in the graphics library's numbering.
namespace adapter {
constexpr int kDetect = 0;
constexpr int kCga = 1;
constexpr int kMcga = 2;
constexpr int kEga = 3;
constexpr int kEga64 = 4;
constexpr int kEgaMono = 5;
constexpr int kIbm8514 = 6;
constexpr int kHercMono = 7;
constexpr int kAtt400 = 8;
constexpr int kVga = 9;
constexpr int kPc3270 = 10;
}  // namespace adapter

// Graphics results.
namespace grerror {
constexpr int kOk = 0;
constexpr int kNoInitGraph = -1;
constexpr int kNotDetected = -2;
constexpr int kFileNotFound = -3;
constexpr int kInvalidDriver = -4;
constexpr int kNoLoadMem = -5;
constexpr int kNoScanMem = -6;
constexpr int kNoFloodMem = -7;
constexpr int kFontNotFound = -8;
constexpr int kNoFontMem = -9;
constexpr int kInvalidMode = -10;
constexpr int kError = -11;
constexpr int kIoError = -12;
constexpr int kInvalidFont = -13;
constexpr int kInvalidFontNum = -14;
constexpr int kInvalidVersion = -18;
}  // namespace grerror

// Text style and justification values.
constexpr int kDefaultFont = 0;
constexpr int kTriplexFont = 1;
constexpr int kHorizontalDirection = 0;
constexpr int kLeftText = 0;
constexpr int kTopText = 2;
// Line style values.
constexpr int kSolidLine = 0;
constexpr int kNormalWidth = 1;

struct ViewPortSettings {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool clip = false;
};

// A display driver or stroked font as it is linked into the program. The library checks the
// header before it takes the image: an image of ours carries kImageSignature and a version it
// understands.
struct LinkedImage {
  static constexpr std::uint16_t kImageSignature = 0x4B47;  // "GK"
  static constexpr int kCurrentVersion = 1;

  std::string_view file_name;  // the file the image stands in for: "CGA.BGI", "TRIP.CHR"
  std::uint16_t signature = kImageSignature;
  int version = kCurrentVersion;
};

// The images linked into the program.
namespace linked {
constexpr LinkedImage kCgaDriver{"CGA.BGI"};
constexpr LinkedImage kEgaVgaDriver{"EGAVGA.BGI"};
constexpr LinkedImage kHercDriver{"HERC.BGI"};
constexpr LinkedImage kAttDriver{"ATT.BGI"};
constexpr LinkedImage kTriplexFont{"TRIP.CHR"};
}  // namespace linked

// Our own small graphics library on the emulated PC's framebuffer: drivers for the display
// modes of the supported adapters, an 8x8 bitmap font, viewports with clipping, lines,
// rectangles, text and get pixel. Coordinates of drawing calls are relative to the current
// viewport's top-left corner, y downward.
class Graphics {
 public:
  explicit Graphics(pc::Machine& machine);

  // Makes a linked driver or font known, so that InitGraph needs no file for it. Returns a
  // non-negative handle, or a negative graphics result (also kept for GraphResult).
  int RegisterDriver(const LinkedImage& image);
  int RegisterFont(const LinkedImage& image);

  // Reports the display hardware: its adapter and highest mode, or adapter code -2 and
  // result -2 when there is no graphics adapter.
  void DetectGraph(int& adapter_code, int& mode_code);
  // Enters graphics mode: the whole screen is the viewport, colour the mode's maximum,
  // background 0, default font. Adapter code 0 detects first. On failure the adapter code
  // holds the (negative) result and the screen stays in text mode. A driver that is not
  // registered is looked for as a file in `driver_directory` ("" for the current one).
  void InitGraph(int& adapter_code, int& mode_code, std::string_view driver_directory);
  // The last failure's code, 0 if none; reading clears it.
  int GraphResult();
  // The message text for a graphics result; file names come from the last failure.
  std::string GraphErrorMsg(int code) const;

  int GetMaxX() const { return width_ - 1; }
  int GetMaxY() const { return height_ - 1; }
  int GetMaxColor() const { return max_colour_; }
  void SetBkColor(int colour);
  void SetColor(int colour);
  int GetColor() const { return colour_; }
  // Text is drawn with the 8 x 8 bitmap, horizontally at size 1; the stroked font may be
  // selected and is drawn with the bitmap too. Other directions and sizes are refused (-11).
  void SetTextStyle(int font, int direction, int size);
  // Text positions are the top-left corner of the first character; others are refused (-11).
  void SetTextJustify(int horizontal, int vertical);
  // Lines are always solid and one pixel wide; another style is refused (-11).
  void SetLineStyle(int style, unsigned pattern, int thickness);

  // A viewport whose corners are not on the screen (or are crossed) is refused with -11 and
  // false.
  bool SetViewPort(int left, int top, int right, int bottom, bool clip);
  // Viewport and pixel read-back, as the printer dumps use them.
  ViewPortSettings GetViewSettings() const { return viewport_; }

  // Both end points are drawn.
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int left, int top, int right, int bottom);
  // Text with its top-left corner at (x, y), 8 pixels a character. The characters drawn are
  // noted beside the pixels as a text hint; one character drawn right after the last text,
  // or right below a lone character, continues that hint (a row or a column of text).
  void OutTextXY(int x, int y, std::string_view text);
  // Notes beside the pixels that a mark of `shape` is drawn around (x, y), within `reach_x`
  // and `reach_y` pixels, in the drawing colour: a hint for hosts that show the screen too
  // coarsely for the mark's pixels. Nothing is noted for a centre that drawing would clip.
  void NoteMark(pc::MarkShape shape, int x, int y, int reach_x, int reach_y);
  void PutPixel(int x, int y, int colour);
  // Colour of the screen pixel at (x, y) relative to the current viewport; 0 off the screen.
  int GetPixel(int x, int y) const;
  // Row y from column 0 as `byte_count` bytes of 8 pixels, the leftmost in the most
  // significant bit, a bit set where GetPixel is not 0.
  void ReadInkBits(int y, int byte_count, std::uint8_t* bits) const;

  // Back to the text mode in use before graphics started; nothing when graphics is closed.
  void RestoreCrtMode();
  void CloseGraph();

  bool in_graphics_mode() const { return initialised_ && machine_.framebuffer.active; }

 private:
  void Fail(int code, std::string_view file_name = {});
  // Sets one pixel in viewport coordinates, when it survives clipping.
  void Plot(int x, int y);
  void DrawGlyph(int x, int y, unsigned char code);
  // Notes `drawn` as text whose first cell's top-left corner is the screen pixel (x, y).
  void NoteText(int x, int y, std::string_view drawn);

  pc::Machine& machine_;
  std::set<std::string, std::less<>> registered_files_;
  int result_ = grerror::kOk;
  std::string failed_file_;
  bool initialised_ = false;
  std::uint8_t saved_text_mode_ = 0;
  int width_ = 0;
  int height_ = 0;
  int max_colour_ = 0;
  int colour_ = 0;
  int background_ = 0;
  ViewPortSettings viewport_;
};

}  // namespace plot
