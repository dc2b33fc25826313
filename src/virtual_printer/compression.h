#pragma once

namespace prn {

// How the page pictures are deflated, in PNG and PDF alike. Chosen by measurement
// (bench/README.md): on a printed page, mostly blank rows, level 1 takes well under half the
// time of zlib's default level 6 for a file about twice as large (tens of KB), and
// run-length matching is no faster in PNG and larger still. Both are numbered as zlib numbers
// them (strategy 0 its default, 3 run-length matching), without this header needing zlib.
struct Compression {
  int level = 1;
  int strategy = 0;
};

}  // namespace prn
