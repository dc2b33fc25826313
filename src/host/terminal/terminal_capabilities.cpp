#include "host/terminal/terminal_capabilities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "picture/picture_protocols.h"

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

// Whether `text` holds one of `names` (empty entries are unused).
template <std::size_t N>
bool HoldsOneOf(std::string_view text, const std::array<std::string_view, N>& names) {
  return std::ranges::any_of(names,
                             [&](std::string_view n) { return !n.empty() && Contains(text, n); });
}

bool NamedByEnvironment(const picture::EnvironmentSigns& signs,
                        const EnvironmentReader& environment) {
  const std::string term = Read(environment, "TERM");
  const auto is_term = [&](std::string_view name) { return !name.empty() && term == name; };
  const auto term_starts = [&](std::string_view p) { return !p.empty() && term.starts_with(p); };
  const auto is_set = [&](std::string_view name) {
    return !name.empty() && !Read(environment, std::string(name).c_str()).empty();
  };
  return std::ranges::any_of(signs.terms, is_term) ||
         std::ranges::any_of(signs.term_prefixes, term_starts) ||
         std::ranges::any_of(signs.variables, is_set) ||
         HoldsOneOf(Read(environment, "TERM_PROGRAM"), signs.program_names) ||
         (!signs.lc_terminal.empty() && Read(environment, "LC_TERMINAL") == signs.lc_terminal);
}

bool Answered(const picture::PictureProtocol& row, const TerminalAnswers& answers) {
  switch (row.answer) {
    case picture::AnswerSign::kKittyQuery:
      return answers.kitty_graphics;
    case picture::AnswerSign::kSixelAttribute:
      return answers.sixel;
    case picture::AnswerSign::kVersionName:
      return HoldsOneOf(answers.version, row.environment.program_names);
    case picture::AnswerSign::kNone:
      break;
  }
  return false;
}

// Makes `row` the choice where it is preferred to `chosen`.
void Prefer(const picture::PictureProtocol*& chosen, const picture::PictureProtocol& row) {
  if (row.preference == 0) return;
  if (chosen->preference == 0 || row.preference < chosen->preference) chosen = &row;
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

picture::CellSize AnsweredCell(const TerminalAnswers& answers, int columns, int rows) {
  picture::CellSize cell;
  if (answers.cell_width_px > 0 && answers.cell_height_px > 0) {
    cell = {answers.cell_width_px, answers.cell_height_px};
  } else if (answers.text_width_px > 0 && answers.text_height_px > 0 && columns > 0 && rows > 0) {
    cell = {answers.text_width_px / columns, answers.text_height_px / rows};
  }
  return picture::SaneCell(cell.width_px, cell.height_px) ? cell : picture::CellSize{};
}

bool InsideMultiplexer(const EnvironmentReader& environment) {
  const std::string term = Read(environment, "TERM");
  return !Read(environment, "TMUX").empty() || !Read(environment, "STY").empty() ||
         term.starts_with("screen") || term.starts_with("tmux");
}

picture::GraphicsProtocol ChooseProtocol(const TerminalAnswers* answers,
                                         const EnvironmentReader& environment) {
  const picture::PictureProtocol* by_environment = &picture::FallbackProtocolRow();
  if (InsideMultiplexer(environment)) return by_environment->protocol;
  for (const picture::PictureProtocol& row : picture::ProtocolRows()) {
    if (NamedByEnvironment(row.environment, environment)) Prefer(by_environment, row);
  }
  if (answers == nullptr || !answers->device_attributes) return by_environment->protocol;
  // The terminal answered: its answers decide, and the environment's choice counts only for
  // a protocol that has no query of its own.
  const picture::PictureProtocol* chosen = &picture::FallbackProtocolRow();
  for (const picture::PictureProtocol& row : picture::ProtocolRows()) {
    if (Answered(row, *answers)) Prefer(chosen, row);
  }
  if (by_environment->environment_counts_when_answered) Prefer(chosen, *by_environment);
  return chosen->protocol;
}

void LimitImages(picture::GraphicsProtocol protocol, const TerminalAnswers& answers,
                 picture::TerminalGeometry& geometry) {
  switch (picture::ProtocolRow(protocol).reported_limit) {
    case picture::ReportedLimit::kSixelGeometry:
      geometry.max_image_width_px = answers.max_sixel_width_px;
      geometry.max_image_height_px = answers.max_sixel_height_px;
      break;
    case picture::ReportedLimit::kNone:
      break;
  }
}

}  // namespace host
