#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "virtual_printer/page.h"

namespace prn {

// A paper by the names people and systems give it: letter, a4, legal or executive in any
// case, or the media name a print queue reports (na_letter_8.5x11in, iso_a4_210x297mm).
std::optional<Paper> PaperNamed(std::string_view name);

// The paper chosen and where it came from, in words for --verbose.
struct PaperChoice {
  Paper paper = kLetter;
  std::string source = "the default";
};

// Reads a variable of the environment; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The paper this machine uses when none is asked for, as other programs find it: PAPERSIZE,
// then the first word of the papersize file (/etc/papersize, or the file
// KELVORAN_PAPERSIZE_FILE names), then the country of the locale's paper (LC_ALL, LC_PAPER
// or LANG: Letter in the Americas' Letter countries, A4 elsewhere), else Letter. A name that
// is not a known paper is passed over for the next source.
PaperChoice MachinePaper(const EnvironmentLookup& environment);

// The words for --help and the man page.
inline constexpr const char* kPaperOrder =
    "PAPERSIZE, /etc/papersize, the locale's LC_PAPER, else letter";

}  // namespace prn
