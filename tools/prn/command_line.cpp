#include "prn/command_line.h"

#include <charconv>

namespace prn {
namespace {

// The position of the extension's dot in the file name part of `path`, or npos.
std::size_t ExtensionDot(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return std::string::npos;
  if (slash != std::string::npos && (dot < slash || dot == slash + 1)) return std::string::npos;
  return dot;
}

}  // namespace

// Lines of at most 79 characters, for an 80-column terminal.
const char kUsage[] =
    "Usage: kelvoran-prn [-o OUT.png] [--dpi N] [--paper letter|a4]\n"
    "                    [--format auto|escp|pcl] [-v] [FILE|-]\n"
    "Prints a captured Epson ESC/P or PCL printer stream to PNG pages at their\n"
    "physical size.\n"
    "  -o OUT.png     first page (default: the input's name with .png;\n"
    "                 kelvoran-prn.png for the standard input); later pages are\n"
    "                 OUT-2.png, OUT-3.png, ...\n"
    "  --dpi N        resolution of the pictures, 10 to 1200 (default 300)\n"
    "  --paper SIZE   letter or a4 (default letter); a PCL page size command wins\n"
    "  --format F     printer language; auto (the default) tells it from each job's\n"
    "                 first bytes\n"
    "  -v             name each page written and count what was not drawn\n"
    "  --version      the version\n"
    "  FILE           the stream; - or nothing reads the standard input\n";

const char kVersion[] = "kelvoran-prn 1.1.0\n";

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error) {
  CommandLine line;
  bool have_input = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (argument == "-h" || argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "-v" || argument == "--verbose") {
      line.verbose = true;
    } else if (argument == "-o" || argument == "--output") {
      if (!value(line.output)) return std::nullopt;
      if (line.output.empty()) {
        error = "-o needs a file name";
        return std::nullopt;
      }
    } else if (argument == "--dpi") {
      if (!value(text)) return std::nullopt;
      int dpi = 0;
      const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), dpi);
      if (status != std::errc() || end != text.data() + text.size() || dpi < kMinDotsPerInch ||
          dpi > kMaxDotsPerInch) {
        error = "--dpi takes a whole number from 10 to 1200, not '" + text + "'";
        return std::nullopt;
      }
      line.render.dots_per_inch = dpi;
    } else if (argument == "--paper") {
      if (!value(text)) return std::nullopt;
      if (text == "letter") {
        line.render.paper = kLetter;
      } else if (text == "a4" || text == "A4") {
        line.render.paper = kA4;
      } else {
        error = "--paper takes letter or a4, not '" + text + "'";
        return std::nullopt;
      }
    } else if (argument == "--format") {
      if (!value(text)) return std::nullopt;
      if (text == "auto") {
        line.format.reset();
      } else if (text == "escp") {
        line.format = StreamFormat::kEscp;
      } else if (text == "pcl") {
        line.format = StreamFormat::kPcl;
      } else {
        error = "--format takes auto, escp or pcl, not '" + text + "'";
        return std::nullopt;
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      error = "unknown option " + argument;
      return std::nullopt;
    } else if (have_input) {
      error = "only one input stream, not '" + argument + "' as well";
      return std::nullopt;
    } else {
      line.input = argument;
      have_input = true;
    }
  }
  line.input_named = have_input;
  if (line.output.empty()) line.output = DefaultOutput(line.input);
  return line;
}

std::string PagePath(const std::string& first, int page_number) {
  if (page_number <= 1) return first;
  const std::size_t dot = ExtensionDot(first);
  const std::string suffix = "-" + std::to_string(page_number);
  if (dot == std::string::npos) return first + suffix;
  return first.substr(0, dot) + suffix + first.substr(dot);
}

std::string DefaultOutput(const std::string& input) {
  if (input == "-") return "kelvoran-prn.png";
  const std::size_t dot = ExtensionDot(input);
  return (dot == std::string::npos ? input : input.substr(0, dot)) + ".png";
}

}  // namespace prn
