#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "picture/graphics_protocol.h"
#include "picture/picture_encoder.h"
#include "picture/picture_geometry.h"

namespace picture {

// Which of the terminal's answers to the start-up queries shows that it draws a protocol.
enum class AnswerSign {
  kNone,            // no answer tells
  kKittyQuery,      // the kitty graphics query was answered OK
  kSixelAttribute,  // Primary Device Attributes list sixel graphics
  kVersionName,     // XTVERSION's text holds one of the row's program names
};

// What the environment shows of a terminal that draws a protocol; empty entries are unused.
struct EnvironmentSigns {
  std::array<std::string_view, 1> terms{};          // TERM is one of these
  std::array<std::string_view, 4> term_prefixes{};  // TERM starts with one of these
  std::array<std::string_view, 2> variables{};      // one of these is set and not empty
  std::array<std::string_view, 3> program_names{};  // TERM_PROGRAM holds one of these
  std::string_view lc_terminal{};                   // LC_TERMINAL is this
};

// The limit a terminal may report on the size of its images.
enum class ReportedLimit {
  kNone,
  kSixelGeometry,  // XTSMGRAPHICS's sixel geometry
};

// Everything the program knows of one picture protocol.
struct PictureProtocol {
  GraphicsProtocol protocol;
  // Its value of KELVORAN_GRAPHICS.
  std::string_view name;
  // Where a terminal draws several protocols, the one of the lowest preference is used;
  // 0 for the one used where it draws none.
  int preference;
  AnswerSign answer = AnswerSign::kNone;
  EnvironmentSigns environment{};
  // Whether the environment counts even where the terminal answered the queries: a protocol
  // with no query of its own is known by name only.
  bool environment_counts_when_answered = false;
  // The cell size its image is drawn for when the terminal reports none.
  CellSize unknown_cell{kFallbackCellWidthPx, kFallbackCellHeightPx};
  // The largest image, each way, when the terminal reports no limit; 0 for none.
  int default_max_image_px = 0;
  ReportedLimit reported_limit = ReportedLimit::kNone;
  std::unique_ptr<PictureEncoder> (*make_encoder)() = nullptr;
};

// Every protocol, in the order KELVORAN_GRAPHICS lists their names.
std::span<const PictureProtocol> ProtocolRows();

// The row of a protocol; kAuto has none and gives the row used where nothing is drawn.
const PictureProtocol& ProtocolRow(GraphicsProtocol protocol);

// The row used where a terminal draws no protocol (symbols).
const PictureProtocol& FallbackProtocolRow();

// The protocol of a KELVORAN_GRAPHICS value ("auto" or a row's name, any case); nullopt for
// another value.
std::optional<GraphicsProtocol> ProtocolNamed(std::string_view name);

}  // namespace picture
