#include "host/terminal/terminal_capabilities.h"

#include <charconv>
#include <optional>

namespace host {
namespace {

constexpr std::string_view kQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics query
    "\x1b[?2;1;0S"                                // XTSMGRAPHICS: read the sixel geometry
    "\x1b[16t"                                    // cell size in pixels
    "\x1b[14t"                                    // text area in pixels
    "\x1b[>0q"                                    // XTVERSION
    "\x1b[c";                                     // Primary Device Attributes

// The DA1 attribute of sixel graphics.
constexpr int kSixelAttribute = 4;

std::vector<std::string_view> SplitParameters(std::string_view parameters) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t semicolon = parameters.find(';', at);
    out.push_back(parameters.substr(at, semicolon - at));
    if (semicolon == std::string_view::npos) break;
    at = semicolon + 1;
  }
  return out;
}

// A parameter as a number; an empty or foreign one (kitty's DA1 ends in an empty one) gives
// nullopt.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  if (text.empty()) return std::nullopt;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The numbers of a report's parameters; nullopt when one is not a number.
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
  std::vector<int> out;
  for (const std::string_view part : SplitParameters(parameters)) {
    const auto value = Number(part);
    if (!value) return std::nullopt;
    out.push_back(*value);
  }
  return out;
}

void ReadCsiReply(std::string_view body, char final_byte, TerminalAnswers& answers) {
  if (final_byte == 'c' && body.starts_with('?')) {
    // DA1: "?62;4;22". Empty parameters are skipped, not misread.
    answers.device_attributes = true;
    for (const std::string_view part : SplitParameters(body.substr(1))) {
      if (Number(part) == kSixelAttribute) answers.sixel = true;
    }
    return;
  }
  if (final_byte == 'S' && body.starts_with('?')) {
    // XTSMGRAPHICS: "?Pi;Ps;Pv...". Only the sixel geometry item (2) with status 0 (success)
    // and two values counts: mlterm answers the geometry query with item 1, a plain xterm
    // with status 3 and VTE with status 1.
    const auto numbers = Numbers(body.substr(1));
    if (numbers && numbers->size() == 4 && (*numbers)[0] == 2 && (*numbers)[1] == 0 &&
        (*numbers)[2] > 0 && (*numbers)[3] > 0) {
      answers.max_sixel_width_px = (*numbers)[2];
      answers.max_sixel_height_px = (*numbers)[3];
    }
    return;
  }
  if (final_byte == 't') {
    // "6;height;width" for a cell, "4;height;width" for the text area.
    const auto numbers = Numbers(body);
    if (!numbers || numbers->size() != 3 || (*numbers)[1] <= 0 || (*numbers)[2] <= 0) return;
    if ((*numbers)[0] == 6) {
      answers.cell_height_px = (*numbers)[1];
      answers.cell_width_px = (*numbers)[2];
    } else if ((*numbers)[0] == 4) {
      answers.text_height_px = (*numbers)[1];
      answers.text_width_px = (*numbers)[2];
    }
  }
}

std::string Read(const EnvironmentReader& environment, const char* name) {
  return environment(name).value_or("");
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Terminals known to show iTerm2's inline images, by the name they give.
bool NamesItermImages(std::string_view name) {
  return Contains(name, "iTerm") || Contains(name, "WezTerm") || Contains(name, "mintty");
}

picture::GraphicsProtocol FromEnvironment(const EnvironmentReader& environment) {
  const std::string term = Read(environment, "TERM");
  const std::string program = Read(environment, "TERM_PROGRAM");
  if (term == "xterm-kitty" || !Read(environment, "KITTY_WINDOW_ID").empty()) {
    return picture::GraphicsProtocol::kKitty;
  }
  if (NamesItermImages(program) || Read(environment, "LC_TERMINAL") == "iTerm2") {
    return picture::GraphicsProtocol::kIterm;
  }
  if (term.starts_with("mlterm") || term.starts_with("foot") || term.starts_with("yaft") ||
      term.starts_with("contour") || !Read(environment, "MLTERM").empty()) {
    return picture::GraphicsProtocol::kSixel;
  }
  return picture::GraphicsProtocol::kSymbols;
}

}  // namespace

std::string_view CapabilityQueries() { return kQueries; }

void ReadCapabilityReply(std::string_view reply, TerminalAnswers& answers) {
  if (reply.size() < 3 || reply[0] != '\x1b') return;
  if (reply[1] == '[') {
    ReadCsiReply(reply.substr(2, reply.size() - 3), reply.back(), answers);
    return;
  }
  const std::string_view terminator = "\x1b\\";
  if (!reply.ends_with(terminator)) return;
  const std::string_view body = reply.substr(2, reply.size() - 2 - terminator.size());
  if (reply[1] == '_' && body.starts_with('G')) {
    // "Gi=31;OK", or an error message after the semicolon.
    const std::size_t semicolon = body.find(';');
    if (semicolon != std::string_view::npos && body.substr(semicolon + 1) == "OK") {
      answers.kitty_graphics = true;
    }
  } else if (reply[1] == 'P' && body.starts_with(">|")) {
    answers.version = std::string(body.substr(2));
  }
}

bool InsideMultiplexer(const EnvironmentReader& environment) {
  const std::string term = Read(environment, "TERM");
  return !Read(environment, "TMUX").empty() || !Read(environment, "STY").empty() ||
         term.starts_with("screen") || term.starts_with("tmux");
}

picture::GraphicsProtocol ChooseProtocol(const TerminalAnswers* answers,
                                         const EnvironmentReader& environment) {
  if (InsideMultiplexer(environment)) return picture::GraphicsProtocol::kSymbols;
  if (answers == nullptr || !answers->device_attributes) return FromEnvironment(environment);
  if (answers->kitty_graphics) return picture::GraphicsProtocol::kKitty;
  if (NamesItermImages(answers->version) ||
      FromEnvironment(environment) == picture::GraphicsProtocol::kIterm) {
    return picture::GraphicsProtocol::kIterm;
  }
  if (answers->sixel) return picture::GraphicsProtocol::kSixel;
  return picture::GraphicsProtocol::kSymbols;
}

}  // namespace host
