/*
 * Turns a result code into its message by searching a constant table, adding the file name where
 * the row calls for one.
 */
#include "plot/graph_error_text.h"

namespace plot {
namespace {

struct ErrorRow {
  int code;
  std::string_view text;
  // True where the text ends in an open parenthesis, which GraphErrorText must close.
  bool names_file;
};

constexpr ErrorRow kErrors[] = {
    {-1, "(BGI) graphics not installed", false},
    {-2, "Graphics hardware not detected", false},
    {-3, "Device driver file not found (", true},
    {-4, "Invalid device driver file (", true},
    {-5, "Not enough memory to load driver", false},
    {-6, "Out of memory in scan fill", false},
    {-7, "Out of memory in flood fill", false},
    {-8, "Font file not found (", true},
    {-9, "Not enough memory to load font", false},
    {-10, "Invalid graphics mode for selected driver", false},
    {-11, "Graphics error", false},
    {-12, "Graphics I/O error", false},
    {-13, "Invalid font file (", true},
    {-14, "Invalid font number", false},
    {-18, "Invalid version", false},
};

}  // namespace

std::string GraphErrorText(int code, std::string_view file_name) {
  for (const ErrorRow& row : kErrors) {
    if (row.code != code) continue;
    std::string text(row.text);
    if (row.names_file) {
      // Code -3 with CGA.BGI gives "Device driver file not found (CGA.BGI)".
      text += file_name;
      text += ')';
    }
    return text;
  }
  // Codes without a row, such as 0 or -15, end here: "Graphics error (-15)".
  return "Graphics error (" + std::to_string(code) + ")";
}

}  // namespace plot
