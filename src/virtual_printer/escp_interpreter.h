#pragma once

#include <cstdint>

#include "virtual_printer/byte_stream.h"
#include "virtual_printer/render.h"

namespace prn {

// Plays a 9-pin Epson ESC/P printer: 8-dot bit images (ESC K, L, Y, Z and ESC * 0 to 7) with
// the line spacing and feed commands, CR, LF and FF. Text, 24-pin graphics and the other
// commands are stepped over and counted. Every finished sheet goes to `sink`; the sheet in
// the printer when the stream ends is finished too if anything was printed on it. A job ends
// at each form feed (with a CR LF after it), where `options.job_end` may stop the
// interpretation.
// Plays from offset `start` of a stream read as it arrives; Interpret (stream_format.h)
// plays a stream held whole in memory.
RenderResult InterpretEscp(ByteStream& stream, std::size_t start, const RenderOptions& options,
                           const PageSink& sink);

}  // namespace prn
