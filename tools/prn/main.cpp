// kelvoran-prn: plays the printer. Reads a captured Epson ESC/P or PCL stream as it arrives
// and writes each printed page, as soon as it is finished, as a PNG picture or a PDF page at
// its physical size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "prn/command_line.h"
#include "virtual_printer/byte_stream.h"
#include "virtual_printer/output_file.h"
#include "virtual_printer/page_writer.h"
#include "virtual_printer/paper_choice.h"
#include "virtual_printer/print_jobs.h"

namespace {

constexpr int kStatusFailed = 1;
constexpr int kStatusUsage = 2;

// Opens the input and answers its descriptor, or -1 with the reason in `error`.
int OpenInput(const std::string& input, const std::string& name, std::string& error) {
  const int fd = input == "-" ? STDIN_FILENO : open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    error = "cannot read " + name + ": it is a directory";
    if (fd != STDIN_FILENO) close(fd);
    return -1;
  }
  return fd;
}

long ReadSome(int fd, std::uint8_t* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t count = read(fd, buffer, capacity);
    if (count >= 0 || errno != EINTR) return count;
  }
}

// The languages the capture was played in, in the order they came: "ESC/P", "PCL",
// "ESC/P and PCL".
std::string Languages(const std::vector<prn::LanguageRun>& runs) {
  std::vector<prn::StreamFormat> seen;
  std::string names;
  for (const prn::LanguageRun& run : runs) {
    if (std::find(seen.begin(), seen.end(), run.format) != seen.end()) continue;
    seen.push_back(run.format);
    names += (names.empty() ? "" : " and ") + std::string(prn::LanguageOf(run.format).name);
  }
  return names.empty() ? std::string(prn::DefaultLanguage().name) : names;
}

std::string Summary(int pages, const prn::RenderResult& result) {
  std::string line = std::to_string(pages) + (pages == 1 ? " page" : " pages");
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
    std::fprintf(stderr, "kelvoran-prn: %s\nTry 'kelvoran-prn --help' for more information.\n",
                 error.c_str());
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
    std::fprintf(stderr, "kelvoran-prn: no stream: name a FILE, or - to type one\n%s", prn::kUsage);
    return kStatusUsage;
  }
  prn::CommandLine options = *line;
  if (!options.paper_given) {
    const prn::PaperChoice machine = prn::MachinePaper([](const char* name) {
      const char* value = std::getenv(name);
      return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    });
    options.render.paper = machine.paper;
    if (line->verbose) {
      std::fprintf(stderr, "kelvoran-prn: %s paper, from %s\n",
                   std::string(machine.paper.name).c_str(), machine.source.c_str());
    }
  }
  const std::string input_name = line->input == "-" ? "standard input" : line->input;
  const int input = OpenInput(line->input, input_name, error);
  if (input < 0) {
    std::fprintf(stderr, "kelvoran-prn: %s\n", error.c_str());
    return kStatusFailed;
  }
  prn::ByteStream stream([input](std::uint8_t* buffer, std::size_t capacity) {
    return ReadSome(input, buffer, capacity);
  });

  prn::PageWriter writer(line->kind, line->output, prn::IdentityOf(input));
  // A page's line is said once the page is safely written: at once for a file per page (its
  // file closed), after the document's end for a document of pages, which a failure there
  // removes whole.
  const bool file_per_page = prn::FormatOf(line->kind).file_per_page;
  std::vector<std::string> written;
  const prn::PageSink sink = [&](const prn::Page& page) {
    if (!writer.Add(page)) return false;
    if (line->verbose) {
      char words[160];
      std::snprintf(words, sizeof words, " (%d x %d pixels, %.2f x %.2f in%s)", page.width(),
                    page.height(), static_cast<double>(page.width()) / page.dots_per_inch(),
                    static_cast<double>(page.height()) / page.dots_per_inch(),
                    page.turned() ? ", turned" : "");
      written.push_back("kelvoran-prn: wrote " + std::string(file_per_page ? "" : "a page of ") +
                        writer.last_name() + words);
      if (file_per_page) std::fprintf(stderr, "%s\n", written.back().c_str());
    }
    return true;
  };
  const prn::CaptureResult capture =
      prn::InterpretCapture(line->format, stream, options.render, sink);
  const prn::RenderResult& result = capture.render;
  const bool finished = writer.Finish();
  if (finished && !file_per_page) {
    for (const std::string& words : written) std::fprintf(stderr, "%s\n", words.c_str());
  }

  if (!writer.error().empty()) {
    std::fprintf(stderr, "kelvoran-prn: %s\n", writer.error().c_str());
  }
  if (line->verbose || !result.skipped.empty()) {
    std::fprintf(stderr, "kelvoran-prn: %s: %s\n", Languages(capture.runs).c_str(),
                 Summary(writer.pages_written(), result).c_str());
  }
  if (stream.read_error() != 0) {
    std::fprintf(stderr, "kelvoran-prn: cannot read %s: %s\n", input_name.c_str(),
                 std::strerror(stream.read_error()));
    return kStatusFailed;
  }
  if (result.error) {
    std::fprintf(stderr, "kelvoran-prn: %s: byte %zu: %s\n", input_name.c_str(),
                 result.error->offset, result.error->message.c_str());
    return kStatusFailed;
  }
  if (!finished || result.sink_failed) return kStatusFailed;
  if (result.pages == 0) {
    std::fprintf(stderr, "kelvoran-prn: %s: nothing was printed\n", input_name.c_str());
    return kStatusFailed;
  }
  return 0;
}
