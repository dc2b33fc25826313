#include "hardcopy/printer_models.h"

#include <array>

#include "hardcopy/epson_dump.h"
#include "hardcopy/pcl_dump.h"

namespace hardcopy {
namespace {

// Epson's parameter is its bit-image mode (EpsonCommandFor), PCL's its dots per inch.
constexpr PrinterLanguage kEpson{"Epson ESC/P", PrintEpson};
constexpr PrinterLanguage kPcl{"PCL", PrintPcl};

// The letter follows a seven-character prefix. Items e and f send Epson ESC * modes 5 and 6,
// and g and h PCL at 100 and 150 dots per inch.
constexpr std::array<PrinterModel, 15> kModels{{
    {-1, 'a', "Epson: a. Std. Density", &kEpson, -1},
    {-2, 'b', "       b. Double Density", &kEpson, -2},
    {-3, 'c', "       c. Dbl Den & Dbl Speed", &kEpson, -3},
    {-4, 'd', "       d. Quad Density", &kEpson, -4},
    {5, 'e', "       e. CRT Graphics - 640 dpi", &kEpson, 5},
    {6, 'f', "       f. CRT Graphics - 720 dpi", &kEpson, 6},
    {10, 'g', "Laser: g. 100 dpi ", &kPcl, 100},
    {11, 'h', "       h. 150 dpi ", &kPcl, 150},
    // Off the menu, kept for a setting made before: the other ESC * modes and PCL resolutions.
    {0, 0, "", &kEpson, 0},
    {1, 0, "", &kEpson, 1},
    {2, 0, "", &kEpson, 2},
    {3, 0, "", &kEpson, 3},
    {4, 0, "", &kEpson, 4},
    {9, 0, "", &kPcl, 75},
    {12, 0, "", &kPcl, 300},
}};

// Codes from here on never meant an Epson: 7 and 8 print nothing.
constexpr std::int16_t kFirstNonEpsonCode = 7;

}  // namespace

std::span<const PrinterModel> PrinterModels() { return kModels; }

std::optional<PrinterModel> PrinterModelFor(std::int16_t code) {
  for (const PrinterModel& model : kModels) {
    if (model.code == code) return model;
  }
  if (code < kFirstNonEpsonCode) return PrinterModel{code, 0, "", &kEpson, code};
  return std::nullopt;
}

}  // namespace hardcopy
