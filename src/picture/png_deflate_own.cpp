#include "deflate/line_deflate.h"
#include "picture/png_deflate.h"

namespace picture {

// The page for the browser has no zlib: its pictures take our own deflate.
std::string DeflateScanLines(std::span<const std::uint8_t> lines, std::size_t line_bytes) {
  return deflater::DeflateLines(lines, line_bytes);
}

}  // namespace picture
