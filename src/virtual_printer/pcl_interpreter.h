#pragma once

#include <cstdint>

#include "virtual_printer/byte_stream.h"
#include "virtual_printer/render.h"

namespace prn {

// Plays a PCL laser printer for raster pages: reset, page size, cursor positioning, raster
// resolution, start and end of raster graphics and raster rows (compression methods 0 to 3),
// clipped to the logical page as the printer clips them. Parameterised escape sequences are
// parsed whole, combined forms included; the commands that do not draw are counted. A job
// ends at each reset (ESC E, and the universal exit with its PJL lines), where
// `options.job_end` may stop the interpretation.
// Plays from offset `start` of a stream read as it arrives; Interpret (stream_format.h)
// plays a stream held whole in memory.
RenderResult InterpretPcl(ByteStream& stream, std::size_t start, const RenderOptions& options,
                          const PageSink& sink);

}  // namespace prn
