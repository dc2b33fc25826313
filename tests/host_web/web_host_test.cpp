/*
 * Drives the web host without a browser. FakePage hands over queued typing and records the images,
 * cursors, sleeps and bells it is given; WebMachine joins it to a host and a machine on a virtual
 * clock, so that a key read or a delay on the machine passes through the host and leaves its trace
 * on the page. The ScreenImage tests call the drawing functions directly and compare pixels. The
 * last test sends bytes through a buffered printer port into a sink that collects jobs.
 */
#include "host/web/web_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "host/printer/printer_buffered_port.h"
#include "host/web/kept_job_sink.h"
#include "pc/bitmap_font.h"
#include "pc/clock.h"

namespace host {
namespace {

// A page that has had `typed` typed on it, and keeps what the host showed and waited for.
class FakePage final : public BrowserPage {
 public:
  // Of the second image only its presence is kept: a null pointer means that the host sent no
  // blink phase.
  void Show(const ScreenImage& image, const ScreenImage* blink_hidden,
            const CursorBox& cursor) override {
    shown.push_back(image);
    had_blink_phase.push_back(blink_hidden != nullptr);
    cursors.push_back(cursor);
  }
  // Each queued string is handed over whole, as one typing event, and nullopt means that nothing
  // is waiting. Where one string ends matters to the decoding tests.
  std::optional<std::string> TakeTyped() override {
    if (typed.empty()) return std::nullopt;
    std::string next = typed.front();
    typed.pop_front();
    return next;
  }
  void WaitForTyping() override {
    // The assertion below returns from this method when it fails, so front() is never called on an
    // empty queue. The count is raised first and so includes a failed wait.
    ++waits;
    // A wait with nothing left to type would never return in a browser.
    ASSERT_FALSE(later.empty()) << "waited for typing that never comes";
    typed.push_back(later.front());
    later.pop_front();
  }
  void Sleep(std::uint32_t delay_ms) override { slept_ms.push_back(delay_ms); }
  void RingBell() override { ++bells; }
  PagePaper Paper() override { return PagePaper::kLetter; }
  void OfferPrint(const OfferedPrint&) override {}

  std::deque<std::string> typed;
  std::deque<std::string> later;  // typed only once the host waits
  std::vector<ScreenImage> shown;
  std::vector<bool> had_blink_phase;
  std::vector<CursorBox> cursors;
  std::vector<std::uint32_t> slept_ms;
  int waits = 0;
  int bells = 0;
};

// The order of the members matters: the host takes the page, and the machine takes the host,
// printer and clock, so each is built after what it refers to and destroyed before it.
struct WebMachine {
  FakePage page;
  WebHost host{page};
  pc::VirtualClock clock;
  pc::NoPrinter no_printer;
  pc::Machine machine{host, no_printer, clock};
};

// Stops as soon as no key is available, because ReadKeyWord would then wait, and a wait with
// nothing in `later` fails the test.
std::vector<pc::KeyWord> ReadAll(pc::Machine& machine) {
  std::vector<pc::KeyWord> keys;
  while (machine.KeyAvailable()) keys.push_back(machine.ReadKeyWord());
  return keys;
}

TEST(WebHostTest, KeysAndPastesAreDecodedAsATerminalSendsThem) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;
    std::vector<pc::KeyWord> keys;
  };
  // "\x1b[A" in one event is the Up key, while "\x1b" and "[" in two events are two keys. The é
  // comes as C3h A9h and leaves as 82h with scan code 0.
  const Case cases[] = {
      {"Escape alone is the key at once", {"\x1b"}, {pc::key::kEscape}},
      {"an arrow", {"\x1b[A"}, {pc::key::kUp}},
      {"F1 and F10",
       {"\x1bOP", "\x1b[21~"},
       {pc::ExtendedKey(pc::scan::kF1), pc::ExtendedKey(pc::scan::kF10)}},
      {"Escape then a bracket typed apart",
       {"\x1b", "["},
       {pc::key::kEscape, pc::MakeKeyWord(0x1A, '[')}},
      {"a paste, in order",
       {"ab\r"},
       {pc::MakeKeyWord(0x1E, 'a'), pc::MakeKeyWord(0x30, 'b'), pc::key::kEnter}},
      {"UTF-8 text in code page 437", {"\xC3\xA9"}, {pc::MakeKeyWord(0, 0x82)}},
      {"Backspace as DEL", {"\x7f"}, {pc::key::kBackspace}},
  };
  for (const Case& c : cases) {
    // A new machine for each case, so that no key or half-decoded sequence is carried over.
    WebMachine pc;
    for (const std::string& typed : c.typed) pc.page.typed.push_back(typed);
    EXPECT_EQ(ReadAll(pc.machine), c.keys) << c.name;
  }
}

TEST(WebHostTest, CtrlCIsCtrlBreak) {
  WebMachine pc;
  bool broken = false;
  pc.machine.keyboard.HookCtrlBreak([&] { broken = true; });
  pc.page.typed.push_back("\x03");
  // PollKeys alone must run the hook: the test never reads a key.
  pc.host.PollKeys(pc.machine);
  EXPECT_TRUE(broken);
}

TEST(WebHostTest, AKeyWaitShowsTheScreenThenWaitsForThePage) {
  WebMachine pc;
  // Put in `later`, not `typed`, so that the first look for a key finds none and the host has to
  // wait.
  pc.page.later.push_back("x");
  pc.machine.text.RingBell();
  EXPECT_EQ(pc.machine.ReadKeyWord(), pc::MakeKeyWord(0x2D, 'x'));
  EXPECT_EQ(pc.page.waits, 1);
  ASSERT_EQ(pc.page.shown.size(), 1U);
  // 80 columns of 8 pixels by 25 rows of 16.
  EXPECT_EQ(pc.page.shown[0].width, 640);
  EXPECT_EQ(pc.page.shown[0].height, 400);
  EXPECT_EQ(pc.page.bells, 1);
}

TEST(WebHostTest, ADelayShowsTheScreenAndSleepsOnThePage) {
  WebMachine pc;
  pc.machine.framebuffer.Reset(320, 200);
  // With the framebuffer active the picture takes its size, 320 across, in place of the text
  // screen's 640, and no cursor is shown.
  pc.machine.framebuffer.active = true;
  pc.machine.Delay(2000);
  // The page only notes the sleep, so the two seconds cost the test no time.
  EXPECT_EQ(pc.page.slept_ms, std::vector<std::uint32_t>{2000});
  ASSERT_EQ(pc.page.shown.size(), 1U);
  EXPECT_EQ(pc.page.shown[0].width, 320);
  EXPECT_FALSE(pc.page.cursors[0].visible);
}

TEST(WebHostTest, FileNamesAreUtf8) {
  WebMachine pc;
  EXPECT_EQ(pc.host.HostFileName("caf\x82.dat"), "caf\xC3\xA9.dat");
}

TEST(ScreenImageTest, TextCellsAreTheRomGlyphsDoubledInTheirColours) {
  pc::TextVideo text;
  text.at(2, 3) = {'A', 0x1E};   // yellow on blue
  text.at(2, 4) = {0xC4, 0x9E};  // box drawing, blinking
  for (const BlinkPhase phase : {BlinkPhase::kShown, BlinkPhase::kHidden}) {
    const ScreenImage image = DrawTextScreen(text, phase);
    for (const int column : {3, 4}) {
      const pc::Cell cell = text.at(2, column);
      // Only column 4 has attribute bit 7, the blink bit. In the hidden phase its ink gives way to
      // the background, which stays blue: 9Eh is 1Eh with that bit added.
      const bool hidden = phase == BlinkPhase::kHidden && column == 4;
      const pc::GlyphBits& glyph = pc::GlyphFor(cell.character);
      for (int line = 0; line < kCellHeight; ++line) {
        for (int x = 0; x < kCellWidth; ++x) {
          const bool ink =
              !hidden && (glyph[static_cast<std::size_t>(line / 2)] & (0x80 >> x)) != 0;
          EXPECT_EQ(image.at(column * kCellWidth + x, 2 * kCellHeight + line),
                    ink ? 0xFFFF55U : 0x0000AAU)
              << "column " << column << " line " << line << " x " << x;
        }
      }
    }
    EXPECT_EQ(image.at(0, 0), 0x000000U);
  }
  EXPECT_TRUE(HasBlinkingCharacters(text));
  // The box drawing line runs to both edges of its cell, so that lines join.
  const ScreenImage image = DrawTextScreen(text, BlinkPhase::kShown);
  int joined_lines = 0;
  for (int line = 0; line < kCellHeight; ++line) {
    const int y = 2 * kCellHeight + line;
    joined_lines +=
        image.at(4 * kCellWidth, y) == 0xFFFF55U && image.at(5 * kCellWidth - 1, y) == 0xFFFF55U;
  }
  // One glyph row reaches from x = 32 to x = 39, and doubling makes it two lines.
  EXPECT_EQ(joined_lines, 2);
}

TEST(ScreenImageTest, TheCursorIsItsShapesScanLinesInTheCellsForeground) {
  pc::TextVideo text;
  text.SetCursor(5, 7);
  text.at(5, 7).attribute = 0x0C;
  const CursorBox box = TextCursor(text);
  EXPECT_TRUE(box.visible);
  EXPECT_EQ(box.x, 56);
  EXPECT_EQ(box.y, 5 * 16 + 12);
  EXPECT_EQ(box.height, 4);
  EXPECT_EQ(box.colour, 0xFF5555U);
  // Bit 20h in the start line turns the PC's cursor off.
  text.SetCursorShape({0x20, 7});
  EXPECT_FALSE(TextCursor(text).visible);
  // The shape is made visible again first, so that the position alone hides the cursor: rows count
  // from 0, and 25 is one below the last.
  text.SetCursorShape({6, 7});
  text.SetCursor(25, 0);
  EXPECT_FALSE(TextCursor(text).visible);
}

TEST(ScreenImageTest, GraphicsPixelsGoThroughThePalette) {
  pc::Framebuffer framebuffer;
  framebuffer.Reset(3, 2);
  framebuffer.palette[1] = 0x55FFFF;
  framebuffer.palette[2] = 0xFF55FF;
  framebuffer.set(1, 0, 1);
  framebuffer.set(2, 1, 2);
  const ScreenImage image = DrawGraphicsScreen(framebuffer);
  // Pixels run row by row: (1, 0) is index 1 and (2, 1) is 1 * 3 + 2 = 5.
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0, 0x55FFFF, 0, 0, 0, 0xFF55FF}));
}

TEST(KeptJobSinkTest, EachJobIsHandedOnWholeAtItsEnd) {
  std::vector<std::vector<std::uint8_t>> jobs;
  PlainPrinterWaiter waiter;
  // With a buffer of 4, the six bytes below overrun it once and still have to arrive as one job.
  BufferedPrinterPort port(
      MakeKeptJobSink([&](std::vector<std::uint8_t> job) { jobs.push_back(std::move(job)); }),
      waiter, PrinterSink::kDefaultTimeOutMs, 4);
  for (const int byte : {1, 2, 3, 4, 5, 6}) port.PrintByte(0, static_cast<std::uint8_t>(byte));
  EXPECT_TRUE(jobs.empty()) << "a full buffer is not the end of the job";
  port.EndJob();
  // A second end with nothing printed in between must not hand on an empty job.
  port.EndJob();
  port.PrintByte(0, 7);
  port.EndJob();
  EXPECT_EQ(jobs, (std::vector<std::vector<std::uint8_t>>{{1, 2, 3, 4, 5, 6}, {7}}));
}

}  // namespace
}  // namespace host
