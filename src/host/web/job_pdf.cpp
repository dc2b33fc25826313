#include "host/web/job_pdf.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "virtual_printer/output_file.h"
#include "virtual_printer/pdf_writer.h"
#include "virtual_printer/print_jobs.h"

namespace host {

JobPdf PrintJobAsPdf(std::span<const std::uint8_t> job, PagePaper paper,
                     const std::string& scratch_path) {
  JobPdf made;
  std::string error;
  std::optional<prn::OutputFile> file = prn::OutputFile::Open(scratch_path, {}, error);
  if (!file) {
    made.note = error;
    return made;
  }
  prn::RenderOptions options;
  options.paper = paper == PagePaper::kA4 ? prn::kA4 : prn::kLetter;
  prn::PdfWriter writer(*file);
  std::string page_failure;
  const prn::PageSink sink = [&](const prn::Page& page) {
    page_failure = writer.AddPage(page);
    return page_failure.empty();
  };
  const prn::CaptureResult capture = prn::InterpretCapture(std::nullopt, job, options, sink);
  const std::string finish_failure = writer.Finish();
  const bool closed = file->Close();
  made.pages = capture.render.pages;
  if (capture.render.error) {
    made.note = "byte " + std::to_string(capture.render.error->offset) + ": " +
                capture.render.error->message;
  } else if (!page_failure.empty() || !finish_failure.empty() || !closed) {
    made.note = !page_failure.empty()     ? page_failure
                : !finish_failure.empty() ? finish_failure
                                          : file->error();
  } else if (made.pages == 0) {
    made.note = "nothing was printed";
  } else {
    made.note = std::to_string(made.pages) + (made.pages == 1 ? " page" : " pages");
  }
  if (made.pages > 0 && page_failure.empty() && finish_failure.empty() && closed) {
    std::ifstream in(scratch_path, std::ios::binary);
    made.pdf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  file->Remove();
  return made;
}

}  // namespace host
