#pragma once

#include <memory>
#include <optional>
#include <string>

#include "virtual_printer/compression.h"
#include "virtual_printer/output_file.h"
#include "virtual_printer/output_formats.h"
#include "virtual_printer/page.h"
#include "virtual_printer/page_document.h"
#include "virtual_printer/page_files.h"

namespace prn {

// Puts the pages of a run where the command line says, in the output format of `kind`: a
// file per page (PNG), or one document of them all (PDF). Nothing is made before the first
// page. A page that cannot be written is removed with its file (a document is removed whole)
// and the reason kept; no page after it is taken.
class PageWriter {
 public:
  PageWriter(OutputKind kind, std::string output, FileIdentity input,
             const Compression& compression = {});
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  // False when the page could not be written; error() says why.
  bool Add(const Page& page);
  // Ends the output: a document gets what ends it (a PDF's page tree and trailer). False when
  // that failed.
  bool Finish();

  // Pages that are in finished files: a document's only once it is finished.
  int pages_written() const { return pages_written_; }
  // The file the last page went to.
  const std::string& last_name() const { return last_name_; }
  const std::string& error() const { return error_; }

 private:
  bool OpenFile();
  bool CloseFile();
  // Keeps the reason, removes the file being written and answers false.
  bool Abandon(std::string reason);

  const OutputFormat& format_;
  std::string output_;
  FileIdentity input_;
  Compression compression_;
  int pages_ = 0;
  int pages_written_ = 0;
  // The first page's file as opened, its counter filled in.
  std::string first_name_;
  std::string last_name_;
  std::optional<OutputFile> file_;
  std::unique_ptr<PageDocument> document_;
  std::string error_;
};

}  // namespace prn
