/*
 * Turns one print job into PDF bytes in memory by letting the virtual printer write a scratch
 * file, reading that back and removing it.
 */
#include "host/web/job_pdf.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "virtual_printer/output_file.h"
#include "virtual_printer/pdf_job.h"

namespace host {

JobPdf PrintJobAsPdf(std::span<const std::uint8_t> job, PagePaper paper,
                     const std::string& scratch_path) {
  JobPdf made;
  std::optional<prn::OutputFile> file = prn::OutputFile::Open(scratch_path, {}, made.note);
  if (!file) return made;
  prn::RenderOptions options;
  options.paper = paper == PagePaper::kA4 ? prn::kA4 : prn::kLetter;
  const prn::PdfJob written = prn::WriteJobAsPdf(job, options, *file);
  made.pages = written.pages;
  // On an error the page count is still passed on, but `pdf` stays empty and the note carries the
  // error text.
  if (written.error.empty()) {
    made.note = std::to_string(made.pages) + (made.pages == 1 ? " page" : " pages");
    std::ifstream in(scratch_path, std::ios::binary);
    made.pdf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    made.note = written.error;
  }
  file->Remove();
  return made;
}

}  // namespace host
