#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "virtual_printer/byte_stream.h"
#include "virtual_printer/page.h"
#include "virtual_printer/render.h"

namespace prn {

// What both printers share: the stream and the place read in it, the sheet on the platen, the
// pages handed out, and how a broken stream stops them.
class StreamPrinter {
 public:
  virtual ~StreamPrinter() = default;

  // Interprets the whole stream, or up to its first fault or the job end it is stopped at. A
  // broken command loses only itself: what was printed before it still comes out.
  RenderResult Run() {
    while (!result_.error && !stopped_ && MoreOfPage()) Step();
    if (!halted_ && page_.marked()) EjectAtEnd(position_);
    result_.end = position_;
    return result_;
  }

 protected:
  StreamPrinter(ByteStream& stream, std::size_t start, const RenderOptions& options,
                const PageSink& sink)
      : stream_(stream),
        options_(options),
        sink_(sink),
        page_(options.paper, options.dots_per_inch),
        position_(start),
        page_start_(start) {}

  // Interprets the command or character at position_.
  virtual void Step() = 0;
  // The page that comes out for the sheet on the platen (page_, unless the printer made
  // another of it).
  virtual const Page& Finished() { return page_; }
  // The end of the stream ends the page on the platen.
  virtual void EjectAtEnd(std::size_t offset) = 0;

  // Hands the sheet to the sink and puts a blank one in; more pages than the cap stop the run.
  void EmitPage(std::size_t offset) {
    if (options_.pages_before + result_.pages >= options_.max_pages) {
      Halt(offset, "more than " + std::to_string(options_.max_pages) + " pages");
      return;
    }
    if (!sink_(Finished())) {
      // The sink has said why; the page is not counted as printed.
      result_.sink_failed = true;
      halted_ = true;
      return;
    }
    ++result_.pages;
    page_.Clear();
    page_start_ = position_;
  }

  // A print job ends with the command just carried out, `end` being just past the bytes that
  // belong to it; the interpretation stops there when the job-end callback asks for it.
  void JobMayEnd(std::size_t end) {
    if (!options_.job_end || result_.error || !options_.job_end(end)) return;
    position_ = end;
    stopped_ = true;
  }

  // True when the `count` bytes from position_ have arrived. Every read is at or past
  // position_, so what lies before it is let go.
  bool Has(std::size_t count) {
    stream_.Release(position_);
    return stream_.Has(position_ + count);
  }

  // True when `count` more bytes follow; otherwise the command that began at `start` is broken.
  bool Need(std::size_t count, std::size_t start, const std::string& name) {
    if (Has(count)) return true;
    Fail(start, "the stream ends inside " + name);
    return false;
  }

  // True when a byte follows and the page has not grown past its limit, which holds endless
  // input that never finishes a page (blank bytes, text, a command without end) to a bound.
  bool MoreOfPage() {
    if (!Has(1)) return false;
    if (position_ - page_start_ <= options_.max_page_bytes) return true;
    Halt(position_, "a page takes more than " + std::to_string(options_.max_page_bytes >> 20) +
                        " MiB of the stream");
    return false;
  }

  // The first fault is the one reported.
  void Fail(std::size_t offset, std::string message) {
    if (!result_.error) result_.error = StreamError{offset, std::move(message)};
  }

  // Stops without finishing the sheet in the printer.
  void Halt(std::size_t offset, std::string message) {
    Fail(offset, std::move(message));
    halted_ = true;
  }

  ByteStream& stream_;
  const RenderOptions& options_;
  const PageSink& sink_;
  Page page_;
  std::size_t position_;
  // Where the sheet on the platen began in the stream.
  std::size_t page_start_;
  bool halted_ = false;
  bool stopped_ = false;
  RenderResult result_;
};

}  // namespace prn
