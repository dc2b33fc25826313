/*
 * Turns the program's arguments into a checked CommandLine, or into a reason for refusing them.
 * ParseCommandLine lets getopt_long split the arguments and hands each option to TakeOption, which
 * checks and stores its value. What depends on several options together, the output's kind and its
 * default name, is settled only after the last argument is read. The first problem ends the parse
 * with its text in `error`. The scan runs on getopt's global variables, so two parses must not
 * overlap.
 */
#include "prn/command_line.h"

#include <getopt.h>

#include <charconv>

#include "virtual_printer/paper_choice.h"

namespace prn {
namespace {

// The kind an output file's extension names, if any.
std::optional<OutputKind> KindOfName(const std::string& path) {
  const std::size_t dot = ExtensionDot(path);
  if (dot == std::string::npos) return std::nullopt;
  std::string extension = path.substr(dot + 1);
  // Setting bit 0x20 lowers ASCII letters and leaves digits as they are: 'P' (0x50) becomes 'p'
  // (0x70), so OUT.PDF is taken like OUT.pdf.
  for (char& c : extension) c = static_cast<char>(c | 0x20);
  const OutputFormat* format = OutputFormatNamed(extension);
  if (format == nullptr) return std::nullopt;
  return format->kind;
}

// `names` as a sentence's list: "png or pdf", "a, b or c".
std::string Choices(const std::vector<std::string_view>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is tested first, so two names give "a or b" without a comma.
    if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
    list += names[i];
  }
  return list;
}

// Supplies the --format error message from the language table. kUsage spells its own list, so a
// new language has to be added there by hand.
std::vector<std::string_view> LanguageOptions() {
  std::vector<std::string_view> names;
  for (const PrinterLanguage& language : PrinterLanguages()) names.push_back(language.option);
  return names;
}

std::vector<std::string_view> FormatNames() {
  std::vector<std::string_view> names;
  for (const OutputFormat& format : OutputFormats()) names.push_back(format.name);
  return names;
}

// Starts at 256, above every character code, so these values can't collide with the short option
// letters. ParseCommandLine also relies on this limit to tell the two sorts apart.
enum LongOnly { kDpi = 256, kPaper, kFormat, kTo, kVersionOption };

// A long option with a short twin returns the same letter, so both reach one case in TakeOption.
// The all-zero entry ends the table for getopt_long.
constexpr option kOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"verbose", no_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, 'h'},
    {"dpi", required_argument, nullptr, kDpi},
    {"paper", required_argument, nullptr, kPaper},
    {"format", required_argument, nullptr, kFormat},
    {"to", required_argument, nullptr, kTo},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// Sets one option's value in `line`; answers false with the reason in `error`.
bool TakeOption(int option, const std::string& text, CommandLine& line,
                std::optional<OutputKind>& to, std::string& error) {
  switch (option) {
    case 'o':
      // An empty output means "not given" to ParseCommandLine, which would quietly replace it with
      // the default name.
      if (text.empty()) {
        error = "-o needs a file name";
        return false;
      }
      line.output = text;
      return true;
    case 'v':
      line.verbose = true;
      return true;
    case 'h':
      line.help = true;
      return true;
    case kVersionOption:
      line.version = true;
      return true;
    case kDpi: {
      int dpi = 0;
      const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), dpi);
      // from_chars stops at the first character it can't use, so "300x" parses as 300 but leaves
      // `end` before the text's end. An empty text or an overflow shows in `status`. The message
      // and kUsage repeat the limits as plain text and must change with the constants.
      if (status != std::errc() || end != text.data() + text.size() || dpi < kMinDotsPerInch ||
          dpi > kMaxDotsPerInch) {
        error = "--dpi takes a whole number from 10 to 1200, not '" + text + "'";
        return false;
      }
      line.render.dots_per_inch = dpi;
      return true;
    }
    case kPaper:
      if (const std::optional<Paper> paper = PaperNamed(text)) {
        line.render.paper = *paper;
        // Keeps main from replacing this choice with the machine's paper.
        line.paper_given = true;
        return true;
      }
      error = "--paper takes letter, a4, legal or executive, not '" + text + "'";
      return false;
    case kFormat:
      if (text == "auto") {
        // Clears the choice rather than leaving it, so a later "--format auto" undoes an earlier
        // "--format pcl".
        line.format.reset();
      } else if (const PrinterLanguage* language = LanguageNamed(text)) {
        line.format = language->format;
      } else {
        error = "--format takes auto, " + Choices(LanguageOptions()) + ", not '" + text + "'";
        return false;
      }
      return true;
    case kTo:
      if (const OutputFormat* format = OutputFormatNamed(text)) {
        // Kept apart from line.kind, whose PNG default would hide whether --to was given at all.
        to = format->kind;
      } else {
        error = "--to takes " + Choices(FormatNames()) + ", not '" + text + "'";
        return false;
      }
      return true;
    // Not reached from ParseCommandLine: each value in kOptions has its case above, and '?' and
    // ':' are dealt with before the call.
    default:
      return false;
  }
}

}  // namespace

// Lines of at most 79 characters, for an 80-column terminal.
const char kUsage[] =
    "Usage: kelvoran-prn [-o OUT] [--to png|pdf] [--dpi N] [--paper SIZE]\n"
    "                    [--format auto|escp|pcl] [-v] [FILE|-]\n"
    "Prints a captured Epson ESC/P or PCL printer stream to PNG pages or a PDF at\n"
    "their physical size, each page as its bytes arrive.\n"
    "  -o, --output OUT  OUT.pdf: one PDF of all pages; OUT.png: the first page,\n"
    "                    later ones OUT-2.png, OUT-3.png, ...; -: standard output.\n"
    "                    %n in OUT is the first number not yet taken (plot-%n.pdf),\n"
    "                    so every run keeps its own file. Default: the input's name\n"
    "                    with .png (kelvoran-prn.png for the standard input)\n"
    "  --to png|pdf      the output's kind (default: OUT's extension, else png)\n"
    "  --dpi N           resolution of the pages, 10 to 1200 (default 300)\n"
    "  --paper SIZE      letter, a4, legal or executive; a PCL page size command\n"
    "                    wins. Default: PAPERSIZE, else /etc/papersize, else the\n"
    "                    country of the locale's LC_PAPER, else letter. An Epson\n"
    "                    page wider than the paper is turned (landscape) if it\n"
    "                    fits so, else cut at the 8-inch line (told on standard\n"
    "                    error)\n"
    "  --format F        printer language; auto (the default) tells it from each\n"
    "                    job's first bytes\n"
    "  -v, --verbose     name each page written and count what was not drawn\n"
    "  -h, --help        this text\n"
    "  --version         the version\n"
    "  FILE              the stream; - or nothing reads the standard input\n"
    "\n"
    "Report bugs to: " KELVORAN_BUG_ADDRESS "\n";

const char kVersion[] =
    "kelvoran-prn 1.1.0\n"
    "Copyright (C) 2026 The kelvoran-plot authors\n"
    "License: MIT (Expat) <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error) {
  // getopt_long takes writable strings, expects the program's name in slot 0 and may reorder the
  // pointers, so it works on copies. `copies` must not grow once the pointers are taken, or they
  // would dangle.
  std::vector<std::string> copies = arguments;
  copies.insert(copies.begin(), "kelvoran-prn");
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& copy : copies) argv.push_back(copy.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  CommandLine line;
  std::optional<OutputKind> to;
  // getopt keeps its place in globals: 0 starts it afresh, and its own messages are off so
  // that the reason comes back in `error`. The leading ':' tells a missing value apart.
  optind = 0;
  opterr = 0;
  for (;;) {
    // optind is still 0 ahead of the first call, although scanning begins at element 1.
    const int before = optind == 0 ? 1 : optind;
    const int option = getopt_long(argc, argv.data(), ":o:vh", kOptions, nullptr);
    if (option == -1) break;
    const std::string given = argv[static_cast<std::size_t>(std::min(before, argc - 1))];
    // For an unknown short option optopt holds its letter; for an unknown long one it is 0.
    if (option == '?') {
      // Worded as getopt's own messages are.
      error = optopt != 0 ? "invalid option -- '" + std::string(1, static_cast<char>(optopt)) + "'"
                          : "unrecognized option '" + given + "'";
      return std::nullopt;
    }
    if (option == ':') {
      // A missing value for -o or --output leaves 'o' in optopt and is reported as "-o needs a
      // value". Long-only options leave 256 or more, which is no character, so the argument itself
      // is quoted.
      error =
          (optopt != 0 && optopt < 256 ? "-" + std::string(1, static_cast<char>(optopt)) : given) +
          " needs a value";
      return std::nullopt;
    }
    // optarg is null for options without a value, and a std::string can't be built from null.
    if (!TakeOption(option, optarg != nullptr ? optarg : "", line, to, error)) {
      return std::nullopt;
    }
  }
  // optind now marks the first argument that is not an option. A second one is refused rather than
  // ignored.
  if (optind < argc) {
    line.input = argv[static_cast<std::size_t>(optind)];
    line.input_named = true;
    if (optind + 1 < argc) {
      error = "only one input stream, not '" +
              std::string(argv[static_cast<std::size_t>(optind) + 1]) + "' as well";
      return std::nullopt;
    }
  }
  const std::optional<OutputKind> named = KindOfName(line.output);
  // Only two known kinds can disagree: "--to pdf -o plot.png" is refused, while a name that tells
  // no kind goes with either.
  if (to && named && *to != *named) {
    error = "--to " + std::string(FormatOf(*to).name) + " does not match the output " + line.output;
    return std::nullopt;
  }
  // --to comes first, then the output's extension, then PNG.
  line.kind = to ? *to : named.value_or(OutputKind::kPng);
  // Has to follow the choice of kind, which gives the default name its extension.
  if (line.output.empty()) line.output = DefaultOutput(line.input, line.kind);
  return line;
}

std::string DefaultOutput(const std::string& input, OutputKind kind) {
  const std::string extension = "." + std::string(FormatOf(kind).name);
  if (input == "-") return "kelvoran-prn" + extension;
  const std::size_t dot = ExtensionDot(input);
  // Cuts only the extension, so any folder in the input's path stays and the output lands beside
  // it: in/plot.prn gives in/plot.png. A name without an extension gets one appended.
  return (dot == std::string::npos ? input : input.substr(0, dot)) + extension;
}

}  // namespace prn
