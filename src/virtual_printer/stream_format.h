#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "virtual_printer/byte_stream.h"
#include "virtual_printer/render.h"

namespace prn {

enum class StreamFormat { kEscp, kPcl };

// How far ahead the language is looked for: text before the first escape sequence of a job
// is short, and an endless stream without one must not be held in memory.
inline constexpr std::size_t kDetectBytes = 64 * 1024;

// Tells the two printer languages apart by the first escape sequence from `offset` (within
// kDetectBytes): PCL jobs open with a reset (ESC E), a universal exit (ESC %), or a
// parameterised ESC & or ESC * sequence (ESC * then a lowercase group letter, where Epson's
// ESC * is followed by a mode byte). Everything else is taken for Epson.
StreamFormat DetectFormat(ByteStream& stream, std::size_t offset);
StreamFormat DetectFormat(std::span<const std::uint8_t> stream);

// Runs the interpreter for `format` from `start`.
RenderResult Interpret(StreamFormat format, ByteStream& stream, std::size_t start,
                       const RenderOptions& options, const PageSink& sink);
RenderResult Interpret(StreamFormat format, std::span<const std::uint8_t> stream,
                       const RenderOptions& options, const PageSink& sink);

}  // namespace prn
