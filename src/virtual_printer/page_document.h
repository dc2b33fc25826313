#pragma once

#include <string>

#include "virtual_printer/page.h"

namespace prn {

// One output file's worth of pages being written in an output format: a picture of one page,
// or a document of many.
class PageDocument {
 public:
  virtual ~PageDocument() = default;
  // Answers an empty string, or the reason the page could not be written.
  virtual std::string AddPage(const Page& page) = 0;
  // Writes what ends the file after its last page; the same answer.
  virtual std::string Finish() = 0;
};

}  // namespace prn
