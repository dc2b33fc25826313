// kelvoran-prn: plays the printer. Reads a captured Epson ESC/P or PCL stream and writes each
// printed page as a PNG picture at its physical size.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "prn/command_line.h"
#include "prn/png_writer.h"
#include "prn/print_jobs.h"

namespace {

constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;

bool ReadAll(const std::string& input, std::vector<std::uint8_t>& bytes) {
  if (input == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream file(input, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// The languages the capture was played in, in the order they came: "ESC/P", "PCL",
// "ESC/P and PCL".
std::string Languages(const std::vector<prn::LanguageRun>& runs) {
  std::string names;
  bool seen[2] = {false, false};
  for (const prn::LanguageRun& run : runs) {
    const bool pcl = run.format == prn::StreamFormat::kPcl;
    if (seen[pcl]) continue;
    seen[pcl] = true;
    names += (names.empty() ? "" : " and ") + std::string(pcl ? "PCL" : "ESC/P");
  }
  return names.empty() ? "ESC/P" : names;
}

std::string Summary(const prn::RenderResult& result) {
  std::string line = std::to_string(result.pages) + (result.pages == 1 ? " page" : " pages");
  if (!result.skipped.empty()) {
    line += "; not drawn:";
    const char* separator = " ";
    for (const auto& [name, count] : result.skipped) {
      line += separator + std::to_string(count) + " x " + name;
      separator = ", ";
    }
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<prn::CommandLine> line =
      prn::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::fprintf(stderr, "kelvoran-prn: %s\n%s", error.c_str(), prn::kUsage);
    return kStatusUsage;
  }
  if (line->help) {
    std::fputs(prn::kUsage, stdout);
    return 0;
  }
  if (line->version) {
    std::fputs(prn::kVersion, stdout);
    return 0;
  }
  // Typed alone at a terminal it would wait for a stream nobody is going to type.
  if (!line->input_named && isatty(STDIN_FILENO)) {
    std::fprintf(stderr, "kelvoran-prn: no stream: name a FILE, or - to type one\n%s",
                 prn::kUsage);
    return kStatusUsage;
  }
  const std::string input_name = line->input == "-" ? "standard input" : line->input;
  std::vector<std::uint8_t> stream;
  if (!ReadAll(line->input, stream)) {
    std::fprintf(stderr, "kelvoran-prn: cannot read %s\n", input_name.c_str());
    return kStatusFailed;
  }

  int page_number = 0;
  const prn::PageSink sink = [&](const prn::Page& page) {
    const std::string path = prn::PagePath(line->output, ++page_number);
    const std::string failure = prn::WritePng(page, path);
    if (!failure.empty()) {
      std::fprintf(stderr, "kelvoran-prn: cannot write %s: %s\n", path.c_str(), failure.c_str());
      return false;
    }
    if (line->verbose) {
      std::fprintf(stderr, "kelvoran-prn: wrote %s (%d x %d pixels, %.2f x %.2f in)\n",
                   path.c_str(), page.width(), page.height(), page.paper().width_inch,
                   page.paper().height_inch);
    }
    return true;
  };
  const prn::CaptureResult capture =
      prn::InterpretCapture(line->format, stream, line->render, sink);
  const prn::RenderResult& result = capture.render;

  if (line->verbose || !result.skipped.empty()) {
    std::fprintf(stderr, "kelvoran-prn: %s: %s\n", Languages(capture.runs).c_str(),
                 Summary(result).c_str());
  }
  if (result.error) {
    std::fprintf(stderr, "kelvoran-prn: %s: byte %zu: %s\n", input_name.c_str(),
                 result.error->offset, result.error->message.c_str());
    return kStatusFailed;
  }
  if (result.pages == 0) {
    std::fprintf(stderr, "kelvoran-prn: %s: nothing was printed\n", input_name.c_str());
    return kStatusFailed;
  }
  return 0;
}
