#include <zlib.h>

#include "picture/png_deflate.h"

namespace picture {

std::string DeflateScanLines(std::span<const std::uint8_t> lines, std::size_t) {
  // Level 1 with the run-length strategy: matches only of the byte before, which is what a
  // plot's lines are made of. Measured against zlib's default strategy at level 1 and against
  // our own deflate (src/deflate/, bench/README.md), it shows the picture soonest over a slow link.
  z_stream stream{};
  if (deflateInit2(&stream, 1, Z_DEFLATED, MAX_WBITS, MAX_MEM_LEVEL, Z_RLE) != Z_OK) return {};
  std::string out(deflateBound(&stream, static_cast<uLong>(lines.size())), '\0');
  stream.next_in = const_cast<Bytef*>(lines.data());
  stream.avail_in = static_cast<uInt>(lines.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return {};
  return out;
}

}  // namespace picture
