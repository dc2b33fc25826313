/*
 * Checks how settings are read from environment variables and what is said when a value is
 * refused. Read gives ReadHostSettings a lookup into a map, so the cases do not depend on the
 * variables of the process running them. Tables hold a value per row: good rows compare the parsed
 * fields, bad rows expect no settings and a message that shows the variable, the value and an
 * accepted form. The remaining tests cover the escaping of text for messages and the help text.
 */
#include "host/host_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace host {
namespace {

using Variables = std::map<std::string, std::string>;

std::optional<HostSettings> Read(const Variables& environment, std::string& error) {
  return ReadHostSettings(
      [&environment](const char* name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        // Unset and empty must stay different answers: without KELVORAN_ADAPTER the default
        // applies, while an empty one is refused.
        if (found == environment.end()) return std::nullopt;
        return found->second;
      },
      error);
}

TEST(HostSettingsTest, UnsetMeansProbeVgaMode2AndAuto) {
  std::string error;
  const auto settings = Read({}, error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->printer.kind, PrinterSetting::Kind::kProbe);
  // The same codes as the row "vga" gives in AdapterNamesAndModes, so leaving the variable unset
  // equals asking for vga without a mode.
  EXPECT_EQ(settings->display.adapter_code, 9);
  EXPECT_EQ(settings->display.mode_code, 2);
  EXPECT_EQ(settings->graphics, picture::GraphicsProtocol::kAuto);
  EXPECT_EQ(settings->colour, ColourSetting::kColour);
}

TEST(HostSettingsTest, NoColourTakesAnyValueButTheEmptyOne) {
  // In the last row the variable is set, so the lookup returns an empty string and not nullopt,
  // yet colour has to stay on.
  const std::pair<std::string, ColourSetting> rows[] = {
      {"1", ColourSetting::kMonochrome},
      {"0", ColourSetting::kMonochrome},  // any value, even one that reads as "no"
      {"", ColourSetting::kColour},
  };
  for (const auto& [value, colour] : rows) {
    std::string error;
    const auto settings = Read({{"NO_COLOR", value}}, error);
    ASSERT_TRUE(settings) << "NO_COLOR=" << value << ": " << error;
    EXPECT_EQ(settings->colour, colour) << "NO_COLOR=" << value;
  }
}

// One target column serves all kinds; the test picks the field to compare it with by kind. The
// port is 0 in every row but the tcp ones.
struct PrinterRow {
  std::string value;
  PrinterSetting::Kind kind;
  std::string target;  // path, command or host
  int port;
};

TEST(HostSettingsTest, PrinterForms) {
  // "none" is matched in any case and with blanks around it, but only as the whole value, so
  // "none.prn" is a path. The brackets of "[::1]" keep the address's own colons apart from the one
  // before the port, and are not part of the host. A queue name may be empty, whereas a command
  // may not, as the bad rows show.
  const PrinterRow rows[] = {
      {"/tmp/out.prn", PrinterSetting::Kind::kPath, "/tmp/out.prn", 0},
      {"relative.prn", PrinterSetting::Kind::kPath, "relative.prn", 0},
      {"|lp -d office", PrinterSetting::Kind::kCommand, "lp -d office", 0},
      {"tcp:printer.local:9100", PrinterSetting::Kind::kTcp, "printer.local", 9100},
      {"tcp:[::1]:9100", PrinterSetting::Kind::kTcp, "::1", 9100},
      {"none", PrinterSetting::Kind::kNone, "", 0},
      {"NONE", PrinterSetting::Kind::kNone, "", 0},
      {" none ", PrinterSetting::Kind::kNone, "", 0},
      {"\tNone", PrinterSetting::Kind::kNone, "", 0},
      {"none.prn", PrinterSetting::Kind::kPath, "none.prn", 0},
      {"lp:office", PrinterSetting::Kind::kQueue, "office", 0},
      {"lp:", PrinterSetting::Kind::kQueue, "", 0},
      // Not a scheme's address: a path that has "://" further on.
      {"./prints://a", PrinterSetting::Kind::kPath, "./prints://a", 0},
  };
  for (const PrinterRow& row : rows) {
    std::string error;
    const auto settings = Read({{"KELVORAN_LPT1", row.value}}, error);
    ASSERT_TRUE(settings) << row.value << ": " << error;
    const PrinterSetting& printer = settings->printer;
    EXPECT_EQ(printer.kind, row.kind) << row.value;
    // kNone falls through to path, which its rows expect to be empty.
    const std::string& target = printer.kind == PrinterSetting::Kind::kCommand ? printer.command
                                : printer.kind == PrinterSetting::Kind::kTcp   ? printer.host
                                : printer.kind == PrinterSetting::Kind::kQueue ? printer.queue
                                                                               : printer.path;
    EXPECT_EQ(target, row.target) << row.value;
    EXPECT_EQ(printer.port, row.port) << row.value;
  }
}

TEST(HostSettingsTest, ThePrinterTimeOutIsInSecondsAndThirtyByDefault) {
  std::string error;
  EXPECT_EQ(Read({}, error)->printer.timeout_ms, 30'000u);
  const auto settings = Read({{"KELVORAN_LPT1", "|lp"}, {"KELVORAN_LPT1_TIMEOUT", "2"}}, error);
  ASSERT_TRUE(settings) << error;
  // The variable counts seconds and the field milliseconds: 2 becomes 2 * 1000 = 2000.
  EXPECT_EQ(settings->printer.timeout_ms, 2000u);
  EXPECT_EQ(settings->printer.command, "lp");
}

struct AdapterRow {
  std::string value;
  int adapter_code;
  int mode_code;
};

TEST(HostSettingsTest, AdapterNamesAndModes) {
  // A name without ":MODE" takes that adapter's own default: "cga" gives mode 4, "vga" mode 2,
  // each the highest of the range named in the messages tested below. Names match in any case, as
  // "VGA:1" shows. "none" has a code of its own and takes no mode, so "none:0" is among the
  // refused values.
  const AdapterRow rows[] = {
      {"cga", 1, 4},     {"cga:0", 1, 0},    {"mcga", 2, 5},      {"ega", 3, 1},
      {"ega64:0", 4, 0}, {"egamono", 5, 3},  {"egamono:3", 5, 3}, {"ibm8514", 6, 1},
      {"herc", 7, 0},    {"att400:5", 8, 5}, {"vga", 9, 2},       {"VGA:1", 9, 1},
      {"pc3270", 10, 0}, {"none", -2, 0},
  };
  for (const AdapterRow& row : rows) {
    std::string error;
    const auto settings = Read({{"KELVORAN_ADAPTER", row.value}}, error);
    ASSERT_TRUE(settings) << row.value << ": " << error;
    EXPECT_EQ(settings->display.adapter_code, row.adapter_code) << row.value;
    EXPECT_EQ(settings->display.mode_code, row.mode_code) << row.value;
  }
}

TEST(HostSettingsTest, GraphicsProtocols) {
  // "auto" may be written out and gives the same protocol as an unset variable, while an empty
  // value is refused.
  const std::pair<std::string, picture::GraphicsProtocol> rows[] = {
      {"auto", picture::GraphicsProtocol::kAuto},
      {"sixel", picture::GraphicsProtocol::kSixel},
      {"kitty", picture::GraphicsProtocol::kKitty},
      {"iterm", picture::GraphicsProtocol::kIterm},
      {"symbols", picture::GraphicsProtocol::kSymbols},
  };
  for (const auto& [value, protocol] : rows) {
    std::string error;
    const auto settings = Read({{"KELVORAN_GRAPHICS", value}}, error);
    ASSERT_TRUE(settings) << value << ": " << error;
    EXPECT_EQ(settings->graphics, protocol) << value;
  }
}

struct BadRow {
  const char* variable;
  const char* value;
  const char* expected_in_message;
};

TEST(HostSettingsTest, BadValuesAreRefusedWithTheVariableAndTheForms) {
  // Several rows sit just outside a limit: ports 0 and 65536 around 1 to 65535, time-outs 0 and
  // 3601 around 1 to 3600, mode 3 after vga's 0 to 2. Others have a good beginning and a bad end,
  // such as "91x" and "2x", so a number must be read to its last character. A printer value of
  // blanks alone is not taken as a file name.
  const BadRow rows[] = {
      {"KELVORAN_LPT1", "", "tcp:HOST:PORT"},
      {"KELVORAN_LPT1", "|", "|command"},
      {"KELVORAN_LPT1", "tcp:printer", "tcp:HOST:PORT"},
      {"KELVORAN_LPT1", " ", "a path"},
      {"KELVORAN_LPT1", "   ", "a path"},
      {"KELVORAN_LPT1", "tcp::9100", "tcp:HOST:PORT"},
      {"KELVORAN_LPT1", "tcp:host:0", "tcp:HOST:PORT"},
      {"KELVORAN_LPT1", "tcp:host:65536", "tcp:HOST:PORT"},
      {"KELVORAN_LPT1", "tcp:host:91x", "tcp:HOST:PORT"},
      // A printer's address is not a file to print into.
      {"KELVORAN_LPT1", "ipp://localhost/printers/office", "lp:QUEUE"},
      {"KELVORAN_LPT1", "socket://192.168.1.50:9100", "tcp:HOST:PORT"},
      {"KELVORAN_LPT1", "lp:two words", "lp:QUEUE"},
      {"KELVORAN_ADAPTER", "", "NAME:MODE"},
      {"KELVORAN_ADAPTER", "svga", "NAME:MODE"},
      {"KELVORAN_ADAPTER", "vga:3", "vga (0-2)"},
      {"KELVORAN_ADAPTER", "cga:-1", "cga (modes 0-4)"},
      {"KELVORAN_ADAPTER", "egamono:0", "egamono (3)"},
      {"KELVORAN_ADAPTER", "herc:1", "herc (0)"},
      {"KELVORAN_ADAPTER", "vga:", "NAME:MODE"},
      {"KELVORAN_ADAPTER", "vga:2x", "NAME:MODE"},
      {"KELVORAN_ADAPTER", "none:0", "none"},
      {"KELVORAN_GRAPHICS", "ascii", "sixel, kitty, iterm or symbols"},
      {"KELVORAN_GRAPHICS", "", "auto"},
      {"KELVORAN_LPT1_TIMEOUT", "0", "seconds from 1 to 3600"},
      {"KELVORAN_LPT1_TIMEOUT", "3601", "seconds from 1 to 3600"},
      {"KELVORAN_LPT1_TIMEOUT", "2.5", "a whole number"},
      {"KELVORAN_LPT1_TIMEOUT", "", "a whole number"},
  };
  for (const BadRow& row : rows) {
    std::string error;
    EXPECT_FALSE(Read({{row.variable, row.value}}, error)) << row.variable << "=" << row.value;
    // The space after the value is part of the search, so the message must show the value whole: a
    // text cut to "tcp:host:91" would not match "tcp:host:91x ". For an empty value the text is
    // the name, "=" and the space.
    EXPECT_NE(error.find(std::string(row.variable) + "=" + row.value + " "), std::string::npos)
        << error;
    EXPECT_NE(error.find(row.expected_in_message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

TEST(HostSettingsTest, ARefusedValueIsShownWithItsControlCharactersEscaped) {
  std::string error;
  EXPECT_FALSE(Read({{"KELVORAN_ADAPTER", "a\x1b[2J\x01"}}, error));
  // The doubled backslashes stand for visible characters: ESC comes out as "\e" and byte 1 as
  // "\x01". Printed raw, the sequence in this value would clear the user's screen.
  EXPECT_TRUE(error.starts_with("KELVORAN_ADAPTER=a\\e[2J\\x01 is not understood")) << error;
}

TEST(HostSettingsTest, EscapingForMessagesKeepsTextAndShowsControls) {
  struct Row {
    const char* label;
    std::string text;
    std::string shown;
  };
  // The control row gives its length, 3, because a string built from the bare literal would stop
  // at the leading NUL. The C1 controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8, so the
  // second byte decides: C2 9B is escaped and C2 A0, a no-break space, passes.
  const Row rows[] = {
      {"plain text", "plot.prn", "plot.prn"},
      {"UTF-8 letters", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"a backslash stays one", "a\\b", "a\\b"},
      {"Escape", "\x1b[2J", "\\e[2J"},
      {"tab, line feed, CR", "\t\n\r", "\\t\\n\\r"},
      {"other C0 and DEL", std::string("\x00\x01\x7f", 3), "\\x00\\x01\\x7f"},
      {"a C1 control in UTF-8 (CSI)",
       "\xc2\x9b"
       "2J",
       "\\xc2\\x9b"
       "2J"},
      {"a C2 that is not C1", "\xc2\xa0", "\xc2\xa0"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EscapedForMessage(row.text), row.shown) << row.label;
    // This holds because backslashes are not doubled: the shown form has no control characters
    // left, so a second pass finds nothing to change.
    EXPECT_EQ(EscapedForMessage(row.shown), row.shown) << row.label << ": escaping twice";
  }
}

TEST(HostSettingsTest, HelpNamesEveryVariable) {
  const std::string help = HostSettingsHelp();
  // The list is kept by hand: a new variable is checked against the help only once it is added
  // here.
  for (const char* variable : {"KELVORAN_LPT1", "KELVORAN_LPT1_TIMEOUT", "KELVORAN_ADAPTER",
                               "KELVORAN_GRAPHICS", "NO_COLOR"}) {
    EXPECT_NE(help.find(variable), std::string::npos) << variable;
  }
}

}  // namespace
}  // namespace host
