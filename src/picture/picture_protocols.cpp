#include "picture/picture_protocols.h"

#include <array>

namespace picture {
namespace {

// xterm shows no sixel image larger than its maxGraphicSize, 1000 x 1000 unless the terminal
// says otherwise; a larger one leaves the screen blank. A sixel image drawn for unknown cells
// is made for small ones, so that it stays within its rows on any terminal's cells rather
// than scrolling the screen.
constexpr int kDefaultMaxSixelPx = 1000;
constexpr CellSize kUnknownSixelCell{6, 12};
constexpr CellSize kFallbackCell{kFallbackCellWidthPx, kFallbackCellHeightPx};

// Columns: protocol, name, cell size drawn for when unknown, largest image, encoder.
constexpr std::array<PictureProtocol, 4> kProtocols{{
    {GraphicsProtocol::kSixel, "sixel", kUnknownSixelCell, kDefaultMaxSixelPx, MakeSixelEncoder},
    {GraphicsProtocol::kKitty, "kitty", kFallbackCell, 0, MakeKittyEncoder},
    {GraphicsProtocol::kIterm, "iterm", kFallbackCell, 0, MakeItermEncoder},
    {GraphicsProtocol::kSymbols, "symbols", kFallbackCell, 0, MakeSymbolsEncoder},
}};

}  // namespace

const PictureProtocol& ProtocolRow(GraphicsProtocol protocol) {
  for (const PictureProtocol& row : kProtocols) {
    if (row.protocol == protocol) return row;
  }
  return kProtocols.back();
}

}  // namespace picture
