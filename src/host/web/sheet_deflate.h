#pragma once

#include <string>

#include "virtual_printer/page.h"

namespace host {

// A sheet's rows, top to bottom, as one zlib stream: the picture library's deflate of runs
// and of rows repeated from the row above, which is most of a printed sheet. What the page's
// virtual printer puts in its PDFs (page_deflate.cpp), zlib not being there for the browser.
std::string DeflateSheetRows(const prn::Page& page);

}  // namespace host
