/*
 * Feeds each page the interpreter emits straight to the PDF writer, then reports a single error,
 * the earliest failure hiding those after it.
 */
#include "virtual_printer/pdf_job.h"

#include <optional>

#include "virtual_printer/pdf_writer.h"
#include "virtual_printer/print_jobs.h"

namespace prn {

PdfJob WriteJobAsPdf(std::span<const std::uint8_t> job, const RenderOptions& options,
                     OutputFile& file) {
  PdfJob made;
  PdfWriter pdf(file);
  const PageSink sink = [&](const Page& page) {
    made.error = pdf.AddPage(page);
    if (!made.error.empty()) return false;
    // Reached only once the page is written, so turned never exceeds pages.
    if (page.turned()) ++made.turned;
    return true;
  };
  const CaptureResult capture = InterpretCapture(std::nullopt, job, options, sink);
  made.skipped = capture.render.skipped;
  if (made.error.empty() && capture.render.error) {
    made.error = "byte " + std::to_string(capture.render.error->offset) +
                 " of the job: " + capture.render.error->message;
  }
  // Checked before Finish, so a job without pages gets no page tree or trailer.
  if (made.error.empty() && pdf.pages() == 0) made.error = "the job printed nothing";
  if (made.error.empty()) made.error = pdf.Finish();
  // Close stands first in the condition so that it runs even after a failure.
  if (!file.Close() && made.error.empty()) made.error = file.error();
  made.pages = pdf.pages();
  return made;
}

}  // namespace prn
