/*
 * Names an escape command by its character or its hex value.
 */
#include "virtual_printer/render.h"

#include <cstdio>

namespace prn {

std::string EscapeName(std::uint8_t command) {
  // Space and DEL fall outside, giving "ESC 0x20" and "ESC 0x7F".
  if (command > 0x20 && command < 0x7F) return std::string("ESC ") + static_cast<char>(command);
  char text[16];
  std::snprintf(text, sizeof text, "ESC 0x%02X", command);
  return text;
}

}  // namespace prn
