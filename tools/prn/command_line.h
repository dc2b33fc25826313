#pragma once

#include <optional>
#include <string>
#include <vector>

#include "prn/render.h"
#include "prn/stream_format.h"

namespace prn {

inline constexpr int kMinDotsPerInch = 10;
inline constexpr int kMaxDotsPerInch = 1200;

struct CommandLine {
  // "-" reads the standard input.
  std::string input = "-";
  // The first page's file; later pages insert -2, -3, ... before its extension.
  std::string output;
  RenderOptions render;
  // Empty: told from the stream's first bytes.
  std::optional<StreamFormat> format;
  bool verbose = false;
  bool help = false;
  bool version = false;
  // Whether a FILE (or "-") was given; without one the standard input is read.
  bool input_named = false;
};

// Parses the arguments after the program name. Answers the reason on failure in `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error);

// The file of page `page_number` (1 for the first) when the first is `first`:
// plot.png, plot-2.png, plot-3.png.
std::string PagePath(const std::string& first, int page_number);

// The default first page for an input: its name with the extension made .png, or
// kelvoran-prn.png for the standard input.
std::string DefaultOutput(const std::string& input);

extern const char kUsage[];
extern const char kVersion[];

}  // namespace prn
