#include "virtual_printer/paper_choice.h"

#include <array>
#include <fstream>

namespace prn {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The countries whose locales give Letter paper; every other country's give A4.
constexpr std::array<std::string_view, 14> kLetterCountries{
    "US", "CA", "MX", "PH", "CL", "CO", "CR", "GT", "NI", "PA", "PR", "SV", "VE", "DO"};

// The paper of a locale name such as en_GB.UTF-8 or es_MX@euro; nothing for C and POSIX,
// which name no country.
std::optional<Paper> LocalePaper(std::string_view locale) {
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  std::string_view country = locale.substr(underscore + 1);
  country = country.substr(0, country.find_first_of(".@"));
  if (country.size() != 2) return std::nullopt;
  for (const std::string_view letter : kLetterCountries) {
    if (country == letter) return kLetter;
  }
  return kA4;
}

// The first word of a papersize file, comments (#) passed over.
std::optional<std::string> FirstWord(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::size_t end = line.find_first_of(" \t\r#", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Paper> PaperNamed(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "letter" || lower.starts_with("na_letter_")) return kLetter;
  if (lower == "a4" || lower.starts_with("iso_a4_")) return kA4;
  if (lower == "legal" || lower.starts_with("na_legal_")) return kLegal;
  if (lower == "executive" || lower.starts_with("na_executive_")) return kExecutive;
  return std::nullopt;
}

PaperChoice MachinePaper(const EnvironmentLookup& environment) {
  if (const auto value = environment("PAPERSIZE"); value && !value->empty()) {
    if (const auto paper = PaperNamed(*value)) return {*paper, "PAPERSIZE=" + *value};
  }
  const auto file_override = environment("KELVORAN_PAPERSIZE_FILE");
  const std::string file = file_override ? *file_override : "/etc/papersize";
  if (const auto word = FirstWord(file)) {
    if (const auto paper = PaperNamed(*word)) return {*paper, file};
  }
  // The locale whose paper counts: LC_ALL overrides LC_PAPER, which overrides LANG.
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const auto value = environment(variable);
    if (!value || value->empty()) continue;
    if (const auto paper = LocalePaper(*value))
      return {*paper, std::string(variable) + "=" + *value};
    break;
  }
  return {};
}

}  // namespace prn
