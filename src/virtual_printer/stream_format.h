#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "virtual_printer/byte_stream.h"
#include "virtual_printer/render.h"

namespace prn {

enum class StreamFormat { kEscp, kPcl };

// How far ahead the language is looked for: text before the first escape sequence of a job
// is short, and an endless stream without one must not be held in memory.
inline constexpr std::size_t kDetectBytes = 64 * 1024;

// A printer language the virtual printer plays, one row each (stream_format.cpp).
struct PrinterLanguage {
  StreamFormat format;
  // As reported ("ESC/P"), and as --format takes it ("escp").
  std::string_view name;
  std::string_view option;
  // Whether a job whose first escape sequence starts at `escape` is in this language; the
  // stream holds at least the escape and its command byte. Empty for the language of every
  // stream that no other row claims.
  bool (*opens_job)(ByteStream& stream, std::size_t escape);
  RenderResult (*interpret)(ByteStream& stream, std::size_t start, const RenderOptions& options,
                            const PageSink& sink);
};

// Every language, in the order their detection is tried.
std::span<const PrinterLanguage> PrinterLanguages();
// The language of a stream that no other row's detection claims: Epson's.
const PrinterLanguage& DefaultLanguage();
const PrinterLanguage& LanguageOf(StreamFormat format);
// The language --format names, or nullptr.
const PrinterLanguage* LanguageNamed(std::string_view option);

// Tells the printer languages apart by the first escape sequence from `offset` (within
// kDetectBytes): PCL jobs open with a reset (ESC E), a universal exit (ESC %), or a
// parameterised ESC & or ESC * sequence (ESC * then a lowercase group letter, where Epson's
// ESC * is followed by a mode byte), or a symbol set or font choice (ESC ( 0N, ESC ( s0P,
// where Epson's ESC ( is followed by a command letter and a binary length). Everything
// else is taken for Epson.
StreamFormat DetectFormat(ByteStream& stream, std::size_t offset);
StreamFormat DetectFormat(std::span<const std::uint8_t> stream);

// Runs the interpreter for `format` from `start`.
RenderResult Interpret(StreamFormat format, ByteStream& stream, std::size_t start,
                       const RenderOptions& options, const PageSink& sink);
RenderResult Interpret(StreamFormat format, std::span<const std::uint8_t> stream,
                       const RenderOptions& options, const PageSink& sink);

}  // namespace prn
