/*
 * Picks a printer language from the bytes just after the stream's first ESC and passes the whole
 * stream to that language's interpreter, with ESC/P as the fallback.
 */
#include "prn/stream_format.h"

#include <algorithm>

#include "prn/escp_interpreter.h"
#include "prn/pcl_interpreter.h"

namespace prn {

StreamFormat DetectFormat(std::span<const std::uint8_t> stream) {
  const auto escape = std::find(stream.begin(), stream.end(), std::uint8_t{0x1B});
  // Plain text, an empty stream and a lone final ESC end here, so escape[1] below is always in
  // range.
  if (escape == stream.end() || escape + 1 == stream.end()) return StreamFormat::kEscp;
  const std::uint8_t command = escape[1];
  if (command == 'E' || command == '%' || command == '&') return StreamFormat::kPcl;
  // ESC * r (72h) is PCL; ESC * with mode 21h falls through to ESC/P.
  if (command == '*' && escape + 2 != stream.end() && escape[2] >= 0x60 && escape[2] <= 0x7E) {
    return StreamFormat::kPcl;
  }
  return StreamFormat::kEscp;
}

RenderResult Interpret(StreamFormat format, std::span<const std::uint8_t> stream,
                       const RenderOptions& options, const PageSink& sink) {
  return format == StreamFormat::kPcl ? InterpretPcl(stream, options, sink)
                                      : InterpretEscp(stream, options, sink);
}

}  // namespace prn
