#include "host/web/browser_page_js.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

// The browser's side of the page. Each function hands its arguments to the page's script,
// which keeps its own copy of what it needs: the memory behind a pointer is the program's
// again as soon as the call returns. The two waits are asynchronous: the program's stack is
// put aside (Asyncify) while the page runs on, and taken up again when the promise resolves.

// clang-format off
EM_JS(void, page_show, (const std::uint8_t* shown, const std::uint8_t* hidden, int width,
                        int height, int cursor_visible, int cursor_x, int cursor_y,
                        int cursor_width, int cursor_height, std::uint32_t cursor_colour), {
  // Views of the program's memory, valid during this call only: the page copies them.
  const size = width * height * 4;
  const view = (pointer) => pointer ? new Uint8ClampedArray(HEAPU8.buffer, pointer, size) : null;
  Module.page.show({width, height, shown: view(shown), hidden: view(hidden),
                    cursor: cursor_visible ? {x: cursor_x, y: cursor_y, width: cursor_width,
                                              height: cursor_height, colour: cursor_colour}
                                           : null});
});

EM_JS(char*, page_take_typed, (), {
  const typed = Module.page.takeTyped();
  if (typed === null || typed === undefined) return 0;
  const size = lengthBytesUTF8(typed) + 1;
  const text = _malloc(size);
  stringToUTF8(typed, text, size);
  return text;
});

EM_ASYNC_JS(void, page_wait_for_typing, (), {
  await Module.page.waitForTyping();
});

EM_ASYNC_JS(void, page_sleep, (std::uint32_t delay_ms), {
  await new Promise((resolve) => setTimeout(resolve, delay_ms));
});

EM_JS(void, page_ring_bell, (), { Module.page.ringBell(); });

EM_JS(int, page_paper_is_a4, (), { return Module.page.paper() === 'a4' ? 1 : 0; });

EM_JS(void, page_offer_print, (const std::uint8_t* bytes, int byte_count, const std::uint8_t* pdf,
                               int pdf_count, int pages, const char* note), {
  Module.page.offerPrint({bytes: HEAPU8.slice(bytes, bytes + byte_count),
                          pdf: pdf_count > 0 ? HEAPU8.slice(pdf, pdf + pdf_count) : null,
                          pages, note: UTF8ToString(note)});
});

EM_JS(char*, page_setting, (const char* name), {
  const value = Module.page.setting(UTF8ToString(name));
  if (value === null || value === undefined) return 0;
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});

EM_JS(void, page_run_ended, (int status, const char* report, const char* last_message), {
  Module.page.runEnded({status, report: UTF8ToString(report),
                        lastMessage: UTF8ToString(last_message)});
});
// clang-format on

namespace host {
namespace {

// A string the page's script made with _malloc, freed.
std::optional<std::string> TakeString(char* text) {
  if (text == nullptr) return std::nullopt;
  std::string taken(text);
  std::free(text);
  return taken;
}

// A canvas's pixels: R, G, B and A bytes.
void ToCanvasPixels(const ScreenImage& image, std::vector<std::uint8_t>& bytes) {
  bytes.resize(image.pixels.size() * 4);
  std::uint8_t* out = bytes.data();
  for (const std::uint32_t rgb : image.pixels) {
    *out++ = static_cast<std::uint8_t>(rgb >> 16);
    *out++ = static_cast<std::uint8_t>(rgb >> 8);
    *out++ = static_cast<std::uint8_t>(rgb);
    *out++ = 0xFF;
  }
}

class ScriptPage final : public BrowserPage {
 public:
  void Show(const ScreenImage& image, const ScreenImage* blink_hidden,
            const CursorBox& cursor) override {
    ToCanvasPixels(image, shown_);
    if (blink_hidden != nullptr) ToCanvasPixels(*blink_hidden, hidden_);
    page_show(shown_.data(), blink_hidden ? hidden_.data() : nullptr, image.width, image.height,
              cursor.visible, cursor.x, cursor.y, cursor.width, cursor.height, cursor.colour);
  }
  std::optional<std::string> TakeTyped() override { return TakeString(page_take_typed()); }
  void WaitForTyping() override { page_wait_for_typing(); }
  void Sleep(std::uint32_t delay_ms) override { page_sleep(delay_ms); }
  void RingBell() override { page_ring_bell(); }
  PagePaper Paper() override { return page_paper_is_a4() ? PagePaper::kA4 : PagePaper::kLetter; }
  void OfferPrint(const OfferedPrint& print) override {
    page_offer_print(print.bytes.data(), static_cast<int>(print.bytes.size()), print.pdf.data(),
                     static_cast<int>(print.pdf.size()), print.pages, print.note.c_str());
  }

 private:
  // Kept between calls, so that a picture takes no allocation.
  std::vector<std::uint8_t> shown_;
  std::vector<std::uint8_t> hidden_;
};

}  // namespace

BrowserPage& ThePage() {
  static ScriptPage page;
  return page;
}

std::optional<std::string> PageSetting(const char* name) { return TakeString(page_setting(name)); }

void TellRunEnded(int status, const std::string& report, const std::string& last_message) {
  page_run_ended(status, report.c_str(), last_message.c_str());
}

}  // namespace host
