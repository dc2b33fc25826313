// The virtual printer's deflate in the page, in place of its zlib one
// (src/virtual_printer/page_deflate.cpp), which the browser cannot have: built for the page
// alone.
#include "virtual_printer/page_deflate.h"

#include "host/web/sheet_deflate.h"

namespace prn {

std::string DeflateRows(const Page& page, const Compression&, const DeflatedBytes& out) {
  const std::string deflated = host::DeflateSheetRows(page);
  out(reinterpret_cast<const std::uint8_t*>(deflated.data()), deflated.size());
  return {};
}

}  // namespace prn
