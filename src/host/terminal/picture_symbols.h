#pragma once

#include <string>

#include "host/terminal/picture_encoder.h"

namespace host {

// The picture as block-element symbols (or ASCII) in its cells: 2 x 2 picture pixels per
// cell, each cell in two colours of the terminal's own.
std::string PaintSymbols(const PictureFrame& frame);

}  // namespace host
