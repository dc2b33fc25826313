#include "virtual_printer/page_writer.h"

#include <utility>

#include "virtual_printer/png_writer.h"

namespace prn {

PageWriter::PageWriter(OutputKind kind, std::string output, FileIdentity input,
                       const Compression& compression)
    : kind_(kind), output_(std::move(output)), input_(input), compression_(compression) {}

bool PageWriter::Add(const Page& page) {
  if (!error_.empty()) return false;
  return kind_ == OutputKind::kPdf ? AddPdf(page) : AddPng(page);
}

void PageWriter::Fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
}

bool PageWriter::AddPng(const Page& page) {
  if (pages_ > 0 && output_ == "-") {
    Fail("the standard output takes one PNG page; page " + std::to_string(pages_ + 1) +
         " needs --to pdf or a file name");
    return false;
  }
  const std::string path = pages_ == 0 ? output_ : PagePath(first_name_, pages_ + 1);
  std::optional<OutputFile> file = OutputFile::Open(path, input_, error_);
  if (!file) return false;
  const std::string failure = WritePng(page, *file, compression_);
  if (!failure.empty() || !file->Close()) {
    Fail(failure.empty() ? file->error() : failure);
    file->Remove();
    return false;
  }
  if (pages_ == 0) first_name_ = file->name();
  last_name_ = file->name();
  ++pages_;
  return true;
}

bool PageWriter::AddPdf(const Page& page) {
  if (!pdf_file_) {
    std::optional<OutputFile> opened = OutputFile::Open(output_, input_, error_);
    if (!opened) return false;
    pdf_file_.emplace(std::move(*opened));
    pdf_.emplace(*pdf_file_, compression_);
  }
  const std::string failure = pdf_->AddPage(page);
  if (!failure.empty()) {
    Fail(failure);
    pdf_file_->Remove();
    return false;
  }
  last_name_ = pdf_file_->name();
  ++pages_;
  return true;
}

bool PageWriter::Finish() {
  if (!pdf_file_ || !error_.empty()) return error_.empty();
  const std::string failure = pdf_->Finish();
  if (!failure.empty() || !pdf_file_->Close()) {
    Fail(failure.empty() ? pdf_file_->error() : failure);
    pdf_file_->Remove();
    return false;
  }
  pdf_finished_ = true;
  return true;
}

int PageWriter::pages_written() const {
  if (kind_ == OutputKind::kPdf && !pdf_finished_) return 0;
  return pages_;
}

}  // namespace prn
