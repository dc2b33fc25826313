/*
 * Names the files of later pages by putting the page number before the extension, or at the end
 * when there is none.
 */
#include "virtual_printer/page_files.h"

namespace prn {

std::size_t ExtensionDot(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return std::string::npos;
  // The dot must be in the file name and not start it: out.d/plot and out/.plot have no extension.
  if (slash != std::string::npos && (dot < slash || dot == slash + 1)) return std::string::npos;
  return dot;
}

std::string PagePath(const std::string& first, int page_number) {
  if (page_number <= 1) return first;
  const std::size_t dot = ExtensionDot(first);
  const std::string suffix = "-" + std::to_string(page_number);
  if (dot == std::string::npos) return first + suffix;
  return first.substr(0, dot) + suffix + first.substr(dot);
}

}  // namespace prn
