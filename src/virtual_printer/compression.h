#pragma once

namespace prn {

// How the page pictures are deflated, in PNG and PDF alike. Chosen by measurement
// (bench/README.md). The printer's own deflater (the default) matches what a printed page is
// made of, runs of one byte and lines equal to the line above, and takes under half the time
// of zlib at level 1 for a file of about its size. zlib stays for comparison, numbered as zlib
// numbers its levels and strategies (0 its default, 3 run-length matching), without this
// header needing zlib.
struct Compression {
  enum class Deflater { kLines, kZlib };
  Deflater deflater = Deflater::kLines;
  int level = 1;
  int strategy = 0;
};

}  // namespace prn
