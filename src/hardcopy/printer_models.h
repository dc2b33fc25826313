#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "hardcopy/printer_channel.h"
#include "hardcopy/screen_reader.h"

namespace hardcopy {

// A printer language: how the screen is sent to a printer that speaks it. `parameter` is the
// model's (printer_models.cpp says what it means for each language).
struct PrinterLanguage {
  std::string_view name;
  void (*print)(const ScreenReader& screen, PrinterChannels& channels, std::int16_t parameter);
};

// One printer the program can print on: the code the printer setting has always held for it,
// its letter and text in the printer menu (letter 0: reached only by its code), its language
// and the language's parameter.
struct PrinterModel {
  std::int16_t code;
  char letter;
  std::string_view menu_text;
  const PrinterLanguage* language;
  std::int16_t parameter;
};

// Every model, those of the printer menu first and in its order.
std::span<const PrinterModel> PrinterModels();

// The model the printer setting `code` selects, if any. A code below 7 that no model has is an
// Epson without that bit-image mode: it gets only the page end.
std::optional<PrinterModel> PrinterModelFor(std::int16_t code);

}  // namespace hardcopy
