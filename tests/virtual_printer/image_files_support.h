#pragma once

#include <string>
#include <vector>

#include "virtual_printer/page.h"

namespace prn_test {

// A 1-bit picture read back from a file: `ink` holds a row of bytes per pixel row, a set bit
// (most significant first) for black.
struct InkImage {
  int width = 0;
  int height = 0;
  std::vector<std::vector<unsigned char>> ink;
  bool operator==(const InkImage&) const = default;
};

// A 1-bit grey PNG as kelvoran-prn writes it; empty (width 0) if it cannot be read.
InkImage ReadPngInk(const std::string& path);
// A binary PBM (P4), as `pdftoppm -mono` writes it.
InkImage ReadPbmInk(const std::string& path);
InkImage InkOf(const prn::Page& page);

// How many pixels two images differ in, and the first that differs, for a failure message.
std::string Difference(const InkImage& a, const InkImage& b);

// Runs `command` with sh, answering its exit status and its standard output.
int RunCommand(const std::string& command, std::string* output = nullptr);

}  // namespace prn_test
