#pragma once

#include <memory>

#include "picture/graphics_protocol.h"
#include "picture/picture_encoder.h"
#include "picture/picture_geometry.h"

namespace picture {

// What the painter knows of each picture protocol.
struct PictureProtocol {
  GraphicsProtocol protocol;
  const char* name;
  // The cell size its image is drawn for when the terminal reports none.
  CellSize unknown_cell;
  // The largest image, each way, when the terminal reports no limit; 0 for none.
  int default_max_image_px;
  std::unique_ptr<PictureEncoder> (*make_encoder)();
};

// The row of a protocol; kAuto has none and gives the symbols' row.
const PictureProtocol& ProtocolRow(GraphicsProtocol protocol);

}  // namespace picture
