/*
 * Turns rows of bytes into one zlib stream with the deflater the Compression names. The line
 * deflater is told how long a line is; zlib gets the lines as one run of bytes. Both hand their
 * output to `out`, and a build that finds no zlib header has only the line deflater.
 */
#include "virtual_printer/page_deflate.h"

#if __has_include(<zlib.h>)
#include <zlib.h>
#define KELVORAN_HAVE_ZLIB 1
#endif

#include "deflate/line_deflate.h"

namespace prn {
namespace {

#ifdef KELVORAN_HAVE_ZLIB
constexpr std::size_t kOutPiece = 64 * 1024;

std::string DeflateLinesZlib(std::span<const std::uint8_t> lines, const Compression& compression,
                             const DeflatedBytes& out) {
  static_assert(Compression{}.strategy == Z_DEFAULT_STRATEGY, "Compression counts as zlib does");
  z_stream zip{};
  // Window bits of 15, not negative, make zlib write its own header and checksum around the data.
  if (deflateInit2(&zip, compression.level, Z_DEFLATED, 15, 8, compression.strategy) != Z_OK) {
    return "cannot start zlib";
  }
  zip.next_in = const_cast<unsigned char*>(lines.data());
  zip.avail_in = static_cast<unsigned>(lines.size());
  unsigned char buffer[kOutPiece];
  bool written = true;
  int status;
  do {
    zip.next_out = buffer;
    zip.avail_out = sizeof buffer;
    // All input is there from the start, so Z_FINISH is given on each call, and a full buffer only
    // means another round.
    status = deflate(&zip, Z_FINISH);
    written = out(buffer, sizeof buffer - zip.avail_out);
  } while (written && status != Z_STREAM_END && status != Z_STREAM_ERROR);
  deflateEnd(&zip);
  return {};
}
#endif

}  // namespace

std::string DeflateLines(std::span<const std::uint8_t> lines, std::size_t line_bytes,
                         const Compression& compression, const DeflatedBytes& out) {
  if (compression.deflater == Compression::Deflater::kLines) {
    deflater::DeflateLines(lines, line_bytes, out);
    return {};
  }
#ifdef KELVORAN_HAVE_ZLIB
  return DeflateLinesZlib(lines, compression, out);
#else
  return "this build has no zlib";
#endif
}

std::string DeflateRows(const Page& page, const Compression& compression,
                        const DeflatedBytes& out) {
  return DeflateLines(page.Rows(), page.bytes_per_row(), compression, out);
}

}  // namespace prn
