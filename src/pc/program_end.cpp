#include "pc/program_end.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace pc {

void Halt(int status, std::string last_message) {
  throw ProgramEnd(status, "", std::move(last_message));
}

std::string RunTimeErrorReport(int code, const CodeLocation& where) {
  // A stable segment from the file name and the line as offset: enough to tell two failing
  // places apart, and the same in every run.
  std::string_view file = where.file;
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  unsigned segment = 0;
  for (const char c : file) segment = (segment * 31u + static_cast<unsigned char>(c)) & 0xFFFFu;
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %d at %04X:%04X.", code, segment,
                static_cast<unsigned>(where.line) & 0xFFFFu);
  return text;
}

void RunTimeError(int code, const CodeLocation& where) {
  throw ProgramEnd(code, RunTimeErrorReport(code, where));
}

}  // namespace pc
