#include "picture/picture_protocols.h"

#include <algorithm>
#include <array>

namespace picture {
namespace {

// xterm shows no sixel image larger than its maxGraphicSize, 1000 x 1000 unless the terminal
// says otherwise; a larger one leaves the screen blank. A sixel image drawn for unknown cells
// is made for small ones, so that it stays within its rows on any terminal's cells rather
// than scrolling the screen.
constexpr int kDefaultMaxSixelPx = 1000;
constexpr CellSize kUnknownSixelCell{6, 12};

// Terminals known to show iTerm2's inline images, by the name they give.
constexpr std::array<std::string_view, 3> kItermImageTerminals{"iTerm", "WezTerm", "mintty"};

// Unset columns: no answer or environment shows it, the environment does not count where the
// terminal answered, the fallback cell, no largest image and no limit reported.
const std::array<PictureProtocol, 4> kProtocols{{
    {.protocol = GraphicsProtocol::kSixel,
     .name = "sixel",
     .preference = 3,
     .answer = AnswerSign::kSixelAttribute,
     .environment = {.term_prefixes = {"mlterm", "foot", "yaft", "contour"},
                     .variables = {"MLTERM"}},
     .unknown_cell = kUnknownSixelCell,
     .default_max_image_px = kDefaultMaxSixelPx,
     .reported_limit = ReportedLimit::kSixelGeometry,
     .make_encoder = MakeSixelEncoder},
    {.protocol = GraphicsProtocol::kKitty,
     .name = "kitty",
     .preference = 1,
     .answer = AnswerSign::kKittyQuery,
     .environment = {.terms = {"xterm-kitty"}, .variables = {"KITTY_WINDOW_ID"}},
     .make_encoder = MakeKittyEncoder},
    {.protocol = GraphicsProtocol::kIterm,
     .name = "iterm",
     .preference = 2,
     .answer = AnswerSign::kVersionName,
     .environment = {.program_names = kItermImageTerminals, .lc_terminal = "iTerm2"},
     .environment_counts_when_answered = true,
     .make_encoder = MakeItermEncoder},
    {.protocol = GraphicsProtocol::kSymbols,
     .name = "symbols",
     .preference = 0,
     .make_encoder = MakeSymbolsEncoder},
}};

// Equal but for the case of ASCII letters.
bool SameLetters(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // std::equal with both ends: the browser's C++ library has no std::ranges::equal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::span<const PictureProtocol> ProtocolRows() { return kProtocols; }

const PictureProtocol& FallbackProtocolRow() {
  for (const PictureProtocol& row : kProtocols) {
    if (row.preference == 0) return row;
  }
  return kProtocols.back();
}

const PictureProtocol& ProtocolRow(GraphicsProtocol protocol) {
  for (const PictureProtocol& row : kProtocols) {
    if (row.protocol == protocol) return row;
  }
  return FallbackProtocolRow();
}

std::optional<GraphicsProtocol> ProtocolNamed(std::string_view name) {
  if (SameLetters(name, "auto")) return GraphicsProtocol::kAuto;
  for (const PictureProtocol& row : kProtocols) {
    if (SameLetters(name, row.name)) return row.protocol;
  }
  return std::nullopt;
}

}  // namespace picture
