#pragma once

#include <cstdint>

namespace screen {

// The mode word's lines flag: 43- or 50-line text with the 8x8 font.
constexpr std::uint16_t kLinesFlag = 0x100;

// 0-based text window, inclusive.
struct TextWindow {
  std::uint8_t left = 0;
  std::uint8_t top = 0;
  std::uint8_t right = 79;
  std::uint8_t bottom = 24;
};

// The text screen's state record: geometry, attributes, keyboard and break state.
struct ScreenState {
  std::uint16_t mode_word = 3;
  std::uint16_t columns = 80;
  std::uint16_t last_row = 24;
  std::uint8_t active_page = 0;
  std::uint16_t video_segment = 0xB800;
  bool direct_writes = true;
  // 0 monochrome, 1 CGA, 2 MCGA, 3 EGA, 4 VGA
  std::uint8_t adapter_class = 4;
  std::uint8_t ega_class_installed = 4;
  bool snow_checking = false;
  bool compaq_or_zenith = false;
  TextWindow window;
  std::uint8_t text_attribute = 0x07;
  std::uint8_t normal_attribute = 0x07;
  bool break_checking = true;
  bool break_pending = false;
  bool check_end_of_file = false;
  // Scan code of an extended key still to be returned by GetKey; 0 when none.
  std::uint8_t pending_scan_code = 0;
  std::uint16_t loops_per_millisecond = 55;
  std::uint16_t maximum_input_length = 126;
};

}  // namespace screen
