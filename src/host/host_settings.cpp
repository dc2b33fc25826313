/*
 * Reads the host's settings from environment variables and words the refusals and the help.
 * ReadHostSettings asks the reader it is given for one variable after another and passes the text
 * to a parser, which answers nullopt for a value it does not accept. The first such value fills
 * the error text and gives up the whole result, while an unset variable leaves the default of
 * HostSettings in place.
 */
#include "host/host_settings.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "picture/picture_protocols.h"

namespace host {
namespace {

constexpr const char* kPrinterForms =
    "lp:QUEUE, lp: (the default print queue), a path, |command, tcp:HOST:PORT or none "
    "(unset: /dev/usb/lp0, /dev/lp0, else the default print queue)";
// The mode ranges repeat kAdapters by hand, as the help text does, so a change to a row there has
// to be made in all three places.
constexpr const char* kAdapterForms =
    "NAME or NAME:MODE with NAME cga (modes 0-4), mcga (0-5), ega (0-1), ega64 (0-1), "
    "egamono (3), ibm8514 (0-1), herc (0), att400 (0-5), vga (0-2), pc3270 (0) or none";
constexpr const char* kTimeOutForms = "a whole number of seconds from 1 to 3600";
constexpr int kLongestTimeOutS = 3600;

// The adapters a machine can be fitted with, in the graphics library's numbering, and the
// graphics modes each offers. Detection reports the highest one, so a bare NAME means it.
struct AdapterRow {
  std::string_view name;
  int adapter_code;
  int lowest_mode;
  int highest_mode;
};
// Names are in lower case because ParseAdapter lowers the value before it compares. The negative
// code marks the row that takes no mode.
constexpr std::array<AdapterRow, 11> kAdapters{{
    {"cga", 1, 0, 4},
    {"mcga", 2, 0, 5},
    {"ega", 3, 0, 1},
    {"ega64", 4, 0, 1},
    {"egamono", 5, 3, 3},
    {"ibm8514", 6, 0, 1},
    {"herc", 7, 0, 0},
    {"att400", 8, 0, 5},
    {"vga", 9, 0, 2},
    {"pc3270", 10, 0, 0},
    {"none", -2, 0, 0},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  // Changes ASCII letters only and so does not depend on the locale; other bytes pass as they are.
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A whole decimal number, nothing else.
std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so "30s" is caught by last != end,
  // and a number too large for int by the error. A minus sign is accepted, so callers must check
  // the range themselves.
  if (text.empty() || error != std::errc{} || last != end) return std::nullopt;
  return value;
}

std::string Refusal(const char* variable, const std::string& value, const char* forms) {
  // Escaped so that a control byte in the value appears as readable text in the message.
  return std::string(variable) + "=" + EscapedForMessage(value) + " is not understood; expected " +
         forms;
}

void AppendHexEscape(std::string& out, std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  // High half first: 0x9B becomes \x9b, and 0x07 keeps its leading zero as \x07.
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

// `text` without the blanks (spaces and tabs) around it.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // A character other than a blank is known to exist here, so the second search cannot fail. The
  // result is a view into the argument, which must outlive it.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The order of the tests matters: the marked forms are tried first, and whatever is left is taken
// as a path. The prefixes are matched in lower case only, unlike "none", so "TCP:box:9100" ends up
// as a path.
std::optional<PrinterSetting> ParsePrinter(const std::string& value) {
  PrinterSetting setting;
  // Blanks alone name nothing; none is taken as the other settings' names are.
  if (Trimmed(value).empty()) return std::nullopt;
  if (Lower(Trimmed(value)) == "none") {
    setting.kind = PrinterSetting::Kind::kNone;
    return setting;
  }
  if (value.starts_with('|')) {
    setting.kind = PrinterSetting::Kind::kCommand;
    setting.command = value.substr(1);
    // Only a command of nothing but blanks is refused; otherwise it is kept exactly as written,
    // blanks included.
    if (setting.command.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    return setting;
  }
  if (value.starts_with("tcp:")) {
    const std::string_view rest = std::string_view(value).substr(4);
    // The last colon starts the port, since an IPv6 address has colons of its own: "[::1]:9100"
    // splits into "[::1]" and "9100", and the brackets come off below.
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view host_name = rest.substr(0, colon);
    // An IPv6 address comes in brackets so that its colons are not taken for the port's.
    if (host_name.size() >= 2 && host_name.front() == '[' && host_name.back() == ']') {
      host_name = host_name.substr(1, host_name.size() - 2);
    }
    const auto port = ParseNumber(rest.substr(colon + 1));
    if (host_name.empty() || !port || *port < 1 || *port > 65535) return std::nullopt;
    setting.kind = PrinterSetting::Kind::kTcp;
    setting.host = std::string(host_name);
    setting.port = *port;
    return setting;
  }
  if (value.starts_with("lp:")) {
    setting.kind = PrinterSetting::Kind::kQueue;
    // Empty for a bare "lp:", which passes the check below and stands for the default queue.
    setting.queue = value.substr(3);
    // A queue's name has no blanks, slashes or '#' (CUPS refuses them).
    if (setting.queue.find_first_of(" \t/#") != std::string::npos) return std::nullopt;
    return setting;
  }
  // SCHEME://...: a printer's address, which is not a file; a queue for it prints there.
  const std::size_t scheme_end = value.find("://");
  if (scheme_end != std::string::npos && scheme_end > 0 &&
      value.find_first_not_of(
          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") == scheme_end) {
    return std::nullopt;
  }
  if (value.empty()) return std::nullopt;
  setting.kind = PrinterSetting::Kind::kPath;
  setting.path = value;
  return setting;
}

std::optional<pc::DisplayHardware> ParseAdapter(const std::string& value) {
  // Kept in a variable of its own because `name` is a view into it.
  const std::string text = Lower(value);
  const auto colon = text.find(':');
  // Without a colon the count is npos, which takes the whole text as the name.
  const std::string_view name = std::string_view(text).substr(0, colon);
  for (const AdapterRow& row : kAdapters) {
    if (row.name != name) continue;
    // A bare "vga" gives code 9 with mode 2, and "ega:0" goes on to give code 3 with mode 0, while
    // "cga:5" fails the range check below.
    if (colon == std::string::npos) return pc::DisplayHardware{row.adapter_code, row.highest_mode};
    // "none" takes no mode at all; without this line "none:0" would pass, as its row has the range
    // 0 to 0.
    if (row.adapter_code < 0) return std::nullopt;
    const auto mode = ParseNumber(std::string_view(text).substr(colon + 1));
    if (!mode || *mode < row.lowest_mode || *mode > row.highest_mode) return std::nullopt;
    return pc::DisplayHardware{row.adapter_code, *mode};
  }
  return std::nullopt;
}

// "auto" and the protocols' names, as KELVORAN_GRAPHICS takes them.
std::string GraphicsForms() {
  std::string forms = "auto";
  const auto rows = picture::ProtocolRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The separator goes before each name, and the last one gets "or": three rows A, B and C give
    // "auto, A, B or C".
    forms += i + 1 < rows.size() ? ", " : " or ";
    forms += rows[i].name;
  }
  return forms;
}

}  // namespace

std::string EscapedForMessage(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    // Zero at the end of the text, so a final 0xC2 is not taken for the start of a C1 control and
    // nothing is read past the end.
    const std::uint8_t next =
        i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : std::uint8_t{0};
    // The pair is tested together because bytes 0x80 to 0x9F are also ordinary continuation bytes
    // in UTF-8: C2 9B becomes \xc2\x9b, while C3 80, a letter, passes unchanged. The extra step of
    // i skips the second byte, which is already written.
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080-U+009F, the C1 controls
      AppendHexEscape(out, byte);
      AppendHexEscape(out, next);
      ++i;
    } else if (byte == 0x1B) {
      out += "\\e";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendHexEscape(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

std::optional<std::string> ReadProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty are kept apart: an empty KELVORAN_LPT1 is refused, whereas an unset one leaves
  // the default.
  if (value == nullptr) return std::nullopt;
  // Copied, because a later change to the environment may overwrite what getenv points to.
  return std::string(value);
}

std::optional<HostSettings> ReadHostSettings(const EnvironmentReader& read, std::string& error) {
  HostSettings settings;
  if (const auto value = read("KELVORAN_LPT1")) {
    const auto printer = ParsePrinter(*value);
    if (!printer) {
      error = Refusal("KELVORAN_LPT1", *value, kPrinterForms);
      return std::nullopt;
    }
    settings.printer = *printer;
  }
  // Has to follow KELVORAN_LPT1: that step replaces the whole printer setting, and would put a
  // time-out read earlier back to its default.
  if (const auto value = read("KELVORAN_LPT1_TIMEOUT")) {
    const auto seconds = ParseNumber(*value);
    if (!seconds || *seconds < 1 || *seconds > kLongestTimeOutS) {
      error = Refusal("KELVORAN_LPT1_TIMEOUT", *value, kTimeOutForms);
      return std::nullopt;
    }
    // The limit of 3600 seconds gives at most 3600000 ms, far inside 32 bits.
    settings.printer.timeout_ms = static_cast<std::uint32_t>(*seconds) * 1000;
  }
  if (const auto value = read("KELVORAN_ADAPTER")) {
    const auto display = ParseAdapter(*value);
    if (!display) {
      error = Refusal("KELVORAN_ADAPTER", *value, kAdapterForms);
      return std::nullopt;
    }
    settings.display = *display;
  }
  if (const auto value = read("KELVORAN_GRAPHICS")) {
    const auto graphics = picture::ProtocolNamed(*value);
    if (!graphics) {
      // The string GraphicsForms returns lives until the end of this statement, long enough for
      // Refusal to copy its text.
      error = Refusal("KELVORAN_GRAPHICS", *value, GraphicsForms().c_str());
      return std::nullopt;
    }
    settings.graphics = *graphics;
  }
  // Any value but the empty one asks for no colour, as the convention has it.
  if (const auto value = read("NO_COLOR"); value && !value->empty()) {
    settings.colour = ColourSetting::kMonochrome;
  }
  return settings;
}

// One string literal, so the pointer stays valid for the whole run and the caller frees nothing.
// Limits and adapter modes are written out here and do not follow the constants above.
const char* HostSettingsHelp() {
  // Lines of at most 79 characters: the help is read in the 80-column terminal the program
  // asks for.
  return "Host settings (environment variables):\n"
         "  KELVORAN_LPT1      where the printer port leads: lp:QUEUE (each print made a\n"
         "                     PDF at true size on the queue's paper and printed by that\n"
         "                     print queue), lp: (the default queue), a path (file or\n"
         "                     device, bytes appended), |command (each print piped to\n"
         "                     sh -c), tcp:HOST:PORT (a network printer, e.g. port 9100)\n"
         "                     or none (no printer: a print ends the run with error\n"
         "                     160). Default: /dev/usb/lp0 or /dev/lp0 if writable, else\n"
         "                     the default print queue, else none.\n"
         "  PAPERSIZE          the paper of lp: prints when the queue names none known\n"
         "                     (letter, a4, legal, executive); else /etc/papersize, else\n"
         "                     the locale's LC_PAPER, else letter.\n"
         "  KELVORAN_LPT1_TIMEOUT\n"
         "                     seconds the printer may take nothing before the print\n"
         "                     ends with error 160, 1-3600 (Ctrl-C gives it up at\n"
         "                     once). Default: 30.\n"
         "  KELVORAN_ADAPTER   the display adapter, NAME or NAME:MODE: cga (modes 0-4),\n"
         "                     mcga (0-5), ega (0-1), ega64 (0-1), egamono (3),\n"
         "                     ibm8514 (0-1), herc (0), att400 (0-5), vga (0-2),\n"
         "                     pc3270 (0) or none. A NAME alone means its highest mode.\n"
         "                     ibm8514 and pc3270 need a driver file the program does\n"
         "                     not have, so they end the run with status 1, as none\n"
         "                     does. Default: vga:2 (640 x 480).\n"
         "  KELVORAN_GRAPHICS  how the graphics screen is shown: auto, sixel, kitty,\n"
         "                     iterm or symbols. Default: auto.\n"
         "  NO_COLOR           set and not empty: no colour at all. The text screen is\n"
         "                     shown as on a monochrome adapter (bright text in bold,\n"
         "                     coloured backgrounds such as the menu bar in reverse\n"
         "                     video), and so is the screen left after the end;\n"
         "                     pictures are drawn in black and white.\n";
}

}  // namespace host
