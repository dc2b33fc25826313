#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/web/screen_image.h"

namespace host {

// A print job the page offers: the printer's own bytes, and the PDF the virtual printer made
// of them (empty when it made no page), with a line saying what became of it.
struct OfferedPrint {
  std::span<const std::uint8_t> bytes;
  std::span<const std::uint8_t> pdf;
  int pages = 0;
  std::string note;
};

// The paper the page's virtual printer prints on.
enum class PagePaper { kLetter, kA4 };

// The web page around the PC: a canvas for its screen, the keys typed on it, the prints it
// offers. The browser's side of each call is JavaScript (browser_page.cpp); the waits let the
// page run on while the program waits.
class BrowserPage {
 public:
  virtual ~BrowserPage() = default;
  // Shows the screen. `blink_hidden`, when the screen has blinking characters, is the same
  // picture with them hidden, for the other half of the blink.
  virtual void Show(const ScreenImage& image, const ScreenImage* blink_hidden,
                    const CursorBox& cursor) = 0;
  // The oldest key or paste typed and not yet taken, as the bytes a terminal sends for it
  // (UTF-8 text, escape sequences for the cursor and function keys, 03h for Ctrl-C).
  virtual std::optional<std::string> TakeTyped() = 0;
  // Returns once something has been typed.
  virtual void WaitForTyping() = 0;
  // Returns after `delay_ms` on the browser's clock.
  virtual void Sleep(std::uint32_t delay_ms) = 0;
  virtual void RingBell() = 0;
  virtual PagePaper Paper() = 0;
  virtual void OfferPrint(const OfferedPrint& print) = 0;
};

}  // namespace host
