/*
 * Opens an output file when a page needs one, passes the page to the format's document and closes
 * the file after it, or at Finish when one document takes all pages. The first failure stays in
 * error_ and turns later pages away. Without a page, Finish succeeds and no file is made.
 */
#include "virtual_printer/page_writer.h"

#include <utility>

namespace prn {

PageWriter::PageWriter(OutputKind kind, std::string output, FileIdentity input,
                       const Compression& compression)
    : format_(FormatOf(kind)),
      output_(std::move(output)),
      input_(input),
      compression_(compression) {}

bool PageWriter::Add(const Page& page) {
  if (!error_.empty()) return false;
  if (!document_ && !OpenFile()) return false;
  const std::string failure = document_->AddPage(page);
  if (!failure.empty()) return Abandon(failure);
  last_name_ = file_->name();
  ++pages_;
  return !format_.file_per_page || CloseFile();
}

bool PageWriter::Finish() {
  if (!document_ || !error_.empty()) return error_.empty();
  return CloseFile();
}

bool PageWriter::OpenFile() {
  if (pages_ > 0 && output_ == "-") {
    // Only a format of a file per page comes here twice.
    std::string name(format_.name);
    // Clearing this bit makes a lower-case ASCII letter a capital: png is told as PNG.
    for (char& c : name) c = static_cast<char>(c & ~0x20);
    error_ = "the standard output takes one " + name + " page; page " + std::to_string(pages_ + 1) +
             " needs --to pdf or a file name";
    return false;
  }
  // Later names grow from the opened first one, so plot-%3n.png opened as plot-007.png goes on
  // with plot-007-2.png.
  const std::string path = pages_ == 0 ? output_ : PagePath(first_name_, pages_ + 1);
  std::optional<OutputFile> opened = OutputFile::Open(path, input_, error_);
  if (!opened) return false;
  file_.emplace(std::move(*opened));
  if (pages_ == 0) first_name_ = file_->name();
  document_ = format_.open(*file_, compression_);
  return true;
}

bool PageWriter::CloseFile() {
  const std::string failure = document_->Finish();
  if (!failure.empty() || !file_->Close()) {
    return Abandon(failure.empty() ? file_->error() : failure);
  }
  pages_written_ = pages_;
  // The document was opened on *file_, so it goes first.
  document_.reset();
  file_.reset();
  return true;
}

bool PageWriter::Abandon(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
  file_->Remove();
  return false;
}

}  // namespace prn
