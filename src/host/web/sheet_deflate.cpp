/*
 * Joins a page's rows into one buffer and deflates it; the row length passed on is the last row's,
 * or 0 without rows.
 */
#include "host/web/sheet_deflate.h"

#include <cstdint>
#include <vector>

#include "picture/png_deflate.h"

namespace host {

std::string DeflateSheetRows(const prn::Page& page) {
  std::vector<std::uint8_t> rows;
  std::size_t row_bytes = 0;
  for (int y = 0; y < page.height(); ++y) {
    const auto row = page.Row(y);
    row_bytes = row.size();
    rows.insert(rows.end(), row.begin(), row.end());
  }
  return picture::DeflateScanLines(rows, row_bytes);
}

}  // namespace host
