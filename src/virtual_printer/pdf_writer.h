#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "virtual_printer/compression.h"
#include "virtual_printer/output_file.h"
#include "virtual_printer/page.h"
#include "virtual_printer/page_document.h"

namespace prn {

// Writes pages into one PDF file as they come. Each PDF page is the sheet's size and holds
// the sheet's dots as one 1-bit image mask (Flate-compressed) over the whole page, so that
// ink lands at its physical place and size and a print with default options is true to
// size. Only the objects' offsets are kept, whatever the number of pages.
class PdfWriter final : public PageDocument {
 public:
  explicit PdfWriter(OutputFile& file, const Compression& compression = {});

  // Answers an empty string, or the reason the page could not be written.
  std::string AddPage(const Page& page) override;
  // Writes the page tree, the cross-reference table and the trailer.
  std::string Finish() override;
  int pages() const { return static_cast<int>(page_objects_.size()); }

 private:
  int NewObject();
  void BeginObject(int number);
  std::string ImageData(const Page& page);
  std::string Failure() const;

  OutputFile& file_;
  Compression compression_;
  // Offsets of the objects by number; 0 is the free list's head.
  std::vector<std::size_t> offsets_;
  std::vector<int> page_objects_;
};

// The PDF output format: one document of all the pages.
std::unique_ptr<PageDocument> OpenPdfDocument(OutputFile& file, const Compression& compression);

}  // namespace prn
