#pragma once

#include <cstdint>
#include <span>

#include "prn/render.h"

namespace prn {

enum class StreamFormat { kEscp, kPcl };

// Tells the two printer languages apart by the first escape sequence: PCL jobs open with a
// reset (ESC E), a universal exit (ESC %), or a parameterised ESC & or ESC * sequence
// (ESC * then a lowercase group letter, where Epson's ESC * is followed by a mode byte).
// Everything else is taken for Epson.
StreamFormat DetectFormat(std::span<const std::uint8_t> stream);

// Runs the interpreter for `format`.
RenderResult Interpret(StreamFormat format, std::span<const std::uint8_t> stream,
                       const RenderOptions& options, const PageSink& sink);

}  // namespace prn
