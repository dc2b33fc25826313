#include "virtual_printer/stream_format.h"

#include "virtual_printer/escp_interpreter.h"
#include "virtual_printer/pcl_interpreter.h"

namespace prn {

StreamFormat DetectFormat(ByteStream& stream, std::size_t offset) {
  constexpr std::uint8_t kEsc = 0x1B;
  std::size_t escape = offset;
  while (escape < offset + kDetectBytes && stream.Has(escape + 1) && stream[escape] != kEsc) {
    ++escape;
  }
  if (escape == offset + kDetectBytes || !stream.Has(escape + 2)) return StreamFormat::kEscp;
  const std::uint8_t command = stream[escape + 1];
  if (command == 'E' || command == '%' || command == '&') return StreamFormat::kPcl;
  if (command == '*' && stream.Has(escape + 3) && stream[escape + 2] >= 0x60 &&
      stream[escape + 2] <= 0x7E) {
    return StreamFormat::kPcl;
  }
  return StreamFormat::kEscp;
}

StreamFormat DetectFormat(std::span<const std::uint8_t> stream) {
  ByteStream held(stream);
  return DetectFormat(held, 0);
}

RenderResult Interpret(StreamFormat format, ByteStream& stream, std::size_t start,
                       const RenderOptions& options, const PageSink& sink) {
  return format == StreamFormat::kPcl ? InterpretPcl(stream, start, options, sink)
                                      : InterpretEscp(stream, start, options, sink);
}

RenderResult Interpret(StreamFormat format, std::span<const std::uint8_t> stream,
                       const RenderOptions& options, const PageSink& sink) {
  ByteStream held(stream);
  return Interpret(format, held, 0, options, sink);
}

}  // namespace prn
