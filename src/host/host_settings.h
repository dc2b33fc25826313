#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pc/framebuffer.h"
#include "picture/graphics_protocol.h"

namespace host {

// Where the emulated LPT1 leads (KELVORAN_LPT1).
struct PrinterSetting {
  enum class Kind {
    kProbe,    // unset: /dev/usb/lp0 or /dev/lp0 if one opens for writing, else the default
               // print queue, else none
    kPath,     // a file or device, bytes appended
    kCommand,  // "|command": each job piped to sh -c
    kTcp,      // "tcp:HOST:PORT": a raw socket, one connection per job
    kQueue,    // "lp:QUEUE", "lp:": each job played to a PDF and printed by a print queue
    kNone,     // no printer
  };
  Kind kind = Kind::kProbe;
  std::string path;     // kPath
  std::string command;  // kCommand
  std::string host;     // kTcp
  int port = 0;         // kTcp
  std::string queue;    // kQueue: empty for the default destination
  // How long the printer may take nothing before it has timed out (KELVORAN_LPT1_TIMEOUT).
  std::uint32_t timeout_ms = 30'000;
};

// How the text screen is shown: in its colours, or as on a monochrome adapter when NO_COLOR
// is set and not empty (no-color.org).
enum class ColourSetting { kColour, kMonochrome };

struct HostSettings {
  PrinterSetting printer;
  pc::DisplayHardware display;  // KELVORAN_ADAPTER
  picture::GraphicsProtocol graphics = picture::GraphicsProtocol::kAuto;
  ColourSetting colour = ColourSetting::kColour;  // NO_COLOR
};

// Reads a variable of the environment; nullopt when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ReadProcessEnvironment(const char* name);

// Reads the host settings. A bad value gives nullopt and, in `error`, one line naming
// the variable and the forms it accepts.
std::optional<HostSettings> ReadHostSettings(const EnvironmentReader& read, std::string& error);

// `text` safe to show in a terminal: control characters (C0, DEL and the C1 codes of UTF-8)
// written as \e, \t, \n, \r or \xNN, so that a value or a file name in a message can never
// move the cursor or clear the screen. Everything else, UTF-8 included, is kept; text without
// control characters comes back unchanged, so escaping twice is harmless.
std::string EscapedForMessage(std::string_view text);

// The settings table, for --help.
const char* HostSettingsHelp();

}  // namespace host
