#pragma once

#include <optional>
#include <string>

#include "virtual_printer/compression.h"
#include "virtual_printer/output_file.h"
#include "virtual_printer/page.h"
#include "virtual_printer/page_files.h"
#include "virtual_printer/pdf_writer.h"

namespace prn {

// Puts the pages of a run where the command line says: a PNG file per page, or one PDF of
// them all. Nothing is made before the first page. A page that cannot be written is removed
// (a PDF, being one file, is removed whole) and the reason kept; no page after it is taken.
class PageWriter {
 public:
  PageWriter(OutputKind kind, std::string output, FileIdentity input,
             const Compression& compression = {});
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  // False when the page could not be written; error() says why.
  bool Add(const Page& page);
  // Ends the output: a PDF gets its page tree and trailer. False when that failed.
  bool Finish();

  // Pages that are in finished files: a PDF's count only once it is finished.
  int pages_written() const;
  // The file the last page went to.
  const std::string& last_name() const { return last_name_; }
  const std::string& error() const { return error_; }

 private:
  bool AddPng(const Page& page);
  bool AddPdf(const Page& page);
  void Fail(std::string reason);

  OutputKind kind_;
  std::string output_;
  FileIdentity input_;
  Compression compression_;
  int pages_ = 0;
  // The first page's file as opened, its counter filled in.
  std::string first_name_;
  std::string last_name_;
  std::optional<OutputFile> pdf_file_;
  std::optional<PdfWriter> pdf_;
  bool pdf_finished_ = false;
  std::string error_;
};

}  // namespace prn
