#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "virtual_printer/compression.h"
#include "virtual_printer/output_file.h"
#include "virtual_printer/page_document.h"

namespace prn {

enum class OutputKind { kPng, kPdf };

// A format the pages are written in, one row each (output_formats.cpp).
struct OutputFormat {
  OutputKind kind;
  // What --to takes, and the file name's extension: "png".
  std::string_view name;
  // A picture a page (a file each), or one document of all the pages.
  bool file_per_page;
  std::unique_ptr<PageDocument> (*open)(OutputFile& file, const Compression& compression);
};

std::span<const OutputFormat> OutputFormats();
const OutputFormat& FormatOf(OutputKind kind);
// The format `name` (in lower case) names, or nullptr.
const OutputFormat* OutputFormatNamed(std::string_view name);

}  // namespace prn
