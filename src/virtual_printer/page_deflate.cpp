#include "virtual_printer/page_deflate.h"

#include <zlib.h>

namespace prn {
namespace {

constexpr std::size_t kDeflateOut = 64 * 1024;
static_assert(Compression{}.strategy == Z_DEFAULT_STRATEGY, "Compression counts as zlib does");

}  // namespace

std::string DeflateRows(const Page& page, const Compression& compression,
                        const DeflatedBytes& out) {
  z_stream zip{};
  if (deflateInit2(&zip, compression.level, Z_DEFLATED, 15, 8, compression.strategy) != Z_OK) {
    return "cannot start zlib";
  }
  unsigned char buffer[kDeflateOut];
  bool written = true;
  for (int y = 0; y <= page.height() && written; ++y) {
    const bool last = y == page.height();
    if (!last) {
      const auto row = page.Row(y);
      zip.next_in = const_cast<unsigned char*>(row.data());
      zip.avail_in = static_cast<unsigned>(row.size());
    }
    int status;
    do {
      zip.next_out = buffer;
      zip.avail_out = sizeof buffer;
      status = deflate(&zip, last ? Z_FINISH : Z_NO_FLUSH);
      written = out(buffer, sizeof buffer - zip.avail_out);
    } while (written && (zip.avail_out == 0 || (last && status != Z_STREAM_END)));
  }
  deflateEnd(&zip);
  return {};
}

}  // namespace prn
