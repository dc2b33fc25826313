/*
 * Holds the output formats as one constant table, which the lookups by kind and by name search
 * from the top.
 */
#include "virtual_printer/output_formats.h"

#include <array>

#include "virtual_printer/pdf_writer.h"
#include "virtual_printer/png_writer.h"

namespace prn {
namespace {

constexpr std::array<OutputFormat, 2> kFormats{{
    {OutputKind::kPng, "png", true, OpenPngPicture},
    {OutputKind::kPdf, "pdf", false, OpenPdfDocument},
}};

}  // namespace

std::span<const OutputFormat> OutputFormats() { return kFormats; }

const OutputFormat& FormatOf(OutputKind kind) {
  for (const OutputFormat& format : kFormats) {
    if (format.kind == kind) return format;
  }
  // A kind without a row falls back to the first one, PNG, so there is a row to refer to.
  return kFormats.front();
}

const OutputFormat* OutputFormatNamed(std::string_view name) {
  for (const OutputFormat& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

}  // namespace prn
