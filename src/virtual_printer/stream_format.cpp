/*
 * Answers lookup, detection and interpreter calls from one table of languages. Detection finds the
 * first escape in the window and asks each row that has a predicate; the row with a null predicate
 * takes what is left. Interpret then calls through the row's function pointer. The span overloads
 * wrap their bytes in a local ByteStream that lives for the call.
 */
#include "virtual_printer/stream_format.h"

#include <array>

#include "virtual_printer/escp_interpreter.h"
#include "virtual_printer/pcl_interpreter.h"

namespace prn {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

bool OpensPclJob(ByteStream& stream, std::size_t escape) {
  const std::uint8_t command = stream[escape + 1];
  if (command == 'E' || command == '%' || command == '&') return true;
  if (command == '*') {
    // The letter b (0x62) is in this range, so ESC * b is claimed; a mode byte of 0 or 33 is not.
    return stream.Has(escape + 3) && stream[escape + 2] >= 0x60 && stream[escape + 2] <= 0x7E;
  }
  // PCL's ESC ( picks a symbol set (ESC ( 0N) or a font (ESC ( s0P, ESC ( 3X): a digit or an
  // s follows. Epson's ESC ( commands are a letter and a binary length (ESC ( C 2 0 ...), so
  // an s there is followed by a small binary number, not by a digit or a sign.
  if (command != '(' || !stream.Has(escape + 3)) return false;
  const std::uint8_t next = stream[escape + 2];
  if (next >= '0' && next <= '9') return true;
  // Has comes before each deeper read, so a stream that ends here is left unclaimed.
  if (next != 's' || !stream.Has(escape + 4)) return false;
  const std::uint8_t value = stream[escape + 3];
  return (value >= '0' && value <= '9') || value == '+' || value == '-';
}

// Rows are tried from the top and the first claim wins. One row must keep a null predicate, as
// that marks the default language.
constexpr std::array<PrinterLanguage, 2> kLanguages{{
    {StreamFormat::kEscp, "ESC/P", "escp", nullptr, InterpretEscp},
    {StreamFormat::kPcl, "PCL", "pcl", OpensPclJob, InterpretPcl},
}};

}  // namespace

const PrinterLanguage& DefaultLanguage() {
  for (const PrinterLanguage& language : kLanguages) {
    if (language.opens_job == nullptr) return language;
  }
  return kLanguages.front();
}

std::span<const PrinterLanguage> PrinterLanguages() { return kLanguages; }

const PrinterLanguage& LanguageOf(StreamFormat format) {
  for (const PrinterLanguage& language : kLanguages) {
    if (language.format == format) return language;
  }
  return DefaultLanguage();
}

const PrinterLanguage* LanguageNamed(std::string_view option) {
  for (const PrinterLanguage& language : kLanguages) {
    if (language.option == option) return &language;
  }
  return nullptr;
}

StreamFormat DetectFormat(ByteStream& stream, std::size_t offset) {
  std::size_t escape = offset;
  // The window test comes first, so Has is not asked about bytes beyond it. From offset 100 the
  // last byte looked at is 100 + 65535.
  while (escape < offset + kDetectBytes && stream.Has(escape + 1) && stream[escape] != kEsc) {
    ++escape;
  }
  // No escape in the window, or one without its command byte: the predicates read escape + 1
  // unchecked, so they must not be called.
  if (escape == offset + kDetectBytes || !stream.Has(escape + 2)) return DefaultLanguage().format;
  for (const PrinterLanguage& language : kLanguages) {
    if (language.opens_job != nullptr && language.opens_job(stream, escape)) {
      return language.format;
    }
  }
  return DefaultLanguage().format;
}

StreamFormat DetectFormat(std::span<const std::uint8_t> stream) {
  ByteStream held(stream);
  return DetectFormat(held, 0);
}

RenderResult Interpret(StreamFormat format, ByteStream& stream, std::size_t start,
                       const RenderOptions& options, const PageSink& sink) {
  return LanguageOf(format).interpret(stream, start, options, sink);
}

RenderResult Interpret(StreamFormat format, std::span<const std::uint8_t> stream,
                       const RenderOptions& options, const PageSink& sink) {
  ByteStream held(stream);
  return Interpret(format, held, 0, options, sink);
}

}  // namespace prn
