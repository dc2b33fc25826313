/*
 * Pads a copy on the right; "ab" to length 4 gains two fills.
 */
#include "menu/menu_text.h"

namespace menu {

std::string PadRight(std::string_view text, char fill, std::size_t length) {
  std::string padded(text);
  if (padded.size() < length) padded.append(length - padded.size(), fill);
  return padded;
}

}  // namespace menu
