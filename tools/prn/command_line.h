#pragma once

#include <optional>
#include <string>
#include <vector>

#include "virtual_printer/output_formats.h"
#include "virtual_printer/page_files.h"
#include "virtual_printer/render.h"
#include "virtual_printer/stream_format.h"

namespace prn {

inline constexpr int kMinDotsPerInch = 10;
inline constexpr int kMaxDotsPerInch = 1200;

struct CommandLine {
  // "-" reads the standard input.
  std::string input = "-";
  // The output: a PDF file, or the first page's PNG file (later pages insert -2, -3, ...
  // before its extension); "-" is the standard output. May hold a counter (output_file.h).
  std::string output;
  OutputKind kind = OutputKind::kPng;
  RenderOptions render;
  // Whether --paper chose render.paper; without it the machine's paper is taken.
  bool paper_given = false;
  // Empty: told from the stream's first bytes.
  std::optional<StreamFormat> format;
  bool verbose = false;
  bool help = false;
  bool version = false;
  // Whether a FILE (or "-") was given; without one the standard input is read.
  bool input_named = false;
};

// Parses the arguments after the program name, the GNU way: long options with "=" or a
// separate value, short options bundled, "--" ending the options. Answers the reason on
// failure in `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error);

// The default output for an input: its name with the extension of `kind`, or
// kelvoran-prn.png (.pdf) for the standard input.
std::string DefaultOutput(const std::string& input, OutputKind kind = OutputKind::kPng);

extern const char kUsage[];
extern const char kVersion[];

}  // namespace prn
