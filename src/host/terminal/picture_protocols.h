#pragma once

#include <memory>

#include "host/host_settings.h"
#include "host/terminal/picture_encoder.h"
#include "host/terminal/picture_geometry.h"

namespace host {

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

}  // namespace host
