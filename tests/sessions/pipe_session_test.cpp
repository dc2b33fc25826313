// Runs whose keys come from a pipe: the bytes of a script decoded into key words, and the end
// of the run when the script ends before it does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "host/headless/pipe_host.h"
#include "host/headless/piped_keys.h"
#include "pc/program_end.h"
#include "sessions/session_support.h"

namespace session {
namespace {

using host::DecodedKey;
using pc::MakeKeyWord;

// The read end of a pipe that holds `bytes` and then ends.
class ScriptPipe {
 public:
  explicit ScriptPipe(const std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("no pipe");
    read_end_ = ends[0];
    // Scripts here are far below the pipe's buffer, so the write never blocks.
    const ssize_t written = write(ends[1], bytes.data(), bytes.size());
    close(ends[1]);
    if (written != static_cast<ssize_t>(bytes.size())) throw std::runtime_error("short write");
  }
  ~ScriptPipe() { close(read_end_); }
  int fd() const { return read_end_; }

 private:
  int read_end_ = -1;
};

std::vector<DecodedKey> KeysOf(const std::string& bytes) {
  ScriptPipe script(bytes);
  host::PipedKeys keys(script.fd());
  std::vector<DecodedKey> out;
  while (const auto key = keys.Next()) out.push_back(*key);
  return out;
}

DecodedKey Key(pc::KeyWord word) { return {DecodedKey::Kind::kKey, word}; }
DecodedKey Ext(std::uint8_t scan_code) { return Key(MakeKeyWord(scan_code, 0)); }
const DecodedKey kEnter = Key(MakeKeyWord(0x1C, '\r'));
const DecodedKey kEscape = Key(MakeKeyWord(0x01, 0x1B));

TEST(PipedKeys, DecodeAScriptsBytesAsATerminalsKeys) {
  struct Row {
    const char* label;
    std::string bytes;
    std::vector<DecodedKey> keys;
  };
  const Row rows[] = {
      {"text and CR", "a1\r", {Key(MakeKeyWord(0x1E, 'a')), Key(MakeKeyWord(0x02, '1')), kEnter}},
      {"LF is Enter, CR LF two of them", "\n\r\n", {kEnter, kEnter, kEnter}},
      {"arrow keys, CSI and SS3", "\x1b[A\x1bOB", {Ext(0x48), Ext(0x50)}},
      {"Home, End, F1 and F10",
       "\x1b[H\x1b[4~\x1bOP\x1b[21~",
       {Ext(0x47), Ext(0x4F), Ext(0x3B), Ext(0x44)}},
      {"Escape before a letter is Escape, not Alt",
       "\x1bq",
       {kEscape, Key(MakeKeyWord(0x10, 'q'))}},
      {"Escape twice, then an arrow", "\x1b\x1b\x1b[D", {kEscape, kEscape, Ext(0x4B)}},
      {"Escape at the very end", "a\x1b", {Key(MakeKeyWord(0x1E, 'a')), kEscape}},
      {"Ctrl-C is Ctrl-Break", "\x03", {{DecodedKey::Kind::kCtrlBreak, 0}}},
      {"UTF-8 to code page 437", "\xc3\xa9", {Key(MakeKeyWord(0, 0x82))}},
      {"nothing", "", {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(KeysOf(row.bytes), row.keys) << row.label;
  }
}

TEST(PipedKeys, ALongScriptIsReadWhole) {
  const std::string bytes = std::string(50'000, 'x') + "\r";
  const std::vector<DecodedKey> keys = KeysOf(bytes);
  ASSERT_EQ(keys.size(), 50'001u);
  EXPECT_EQ(keys.back(), kEnter);
}

// One piped run of the program to its end.
struct PipedRun {
  int status = -1;
  std::string stopped_at;
  std::vector<std::uint8_t> printed;
  pc::TextVideo screen;
};

PipedRun RunPiped(const std::string& script, const std::string& typed_first = {}) {
  ScriptPipe input(script);
  pc::VirtualClock clock;
  host::PipeHost host(input.fd(), clock, typed_first);
  CapturePort printer;
  pc::Machine machine(host, printer, clock);
  PipedRun run;
  try {
    app::RunProgram(machine);
  } catch (const pc::ProgramEnd& end) {
    run.status = end.status();
  }
  run.stopped_at = host.stopped_at();
  run.printed = printer.bytes;
  run.screen = machine.text;
  return run;
}

std::string IrisAnswers() {
  return std::string(KELVORAN_SOURCE_DIR) +
         "/examples/iris.dat\r1,2,3\r4\rcm\rpetal width\rIris\r\r\r";
}

TEST(PipeSession, TheEndOfTheKeysEndsTheRunAndSaysWhere) {
  struct Row {
    const char* label;
    std::string script;
    std::string stopped_at;
  };
  const Row rows[] = {
      {"at the first prompt", "", "the prompt 'Enter KELVORAN DATA file name:'"},
      {"in the middle of an entry", std::string(KELVORAN_SOURCE_DIR) + "/examples/iris.dat\n1,2",
       "the prompt 'Y variables:'"},
      {"at the instructions", IrisAnswers(),
       "the screen '1.  Press any key to display graphics output'"},
      {"at the plot", IrisAnswers() + " ", "the graphics screen"},
      {"in the first menu", IrisAnswers() + "  ", "the menu 'Select Operation'"},
      {"in the printer menu", IrisAnswers() + "  \r", "the menu 'Select Printer'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const PipedRun run = RunPiped(row.script);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.stopped_at, row.stopped_at);
  }
}

TEST(PipeSession, ArrowKeysAndEscapeInTheMenusPrintAsHotLettersDo) {
  const std::string down = "\x1b[B";
  const std::string up = "\x1b[A";
  // Print on g (PCL 100 dpi), Select Printer b (Epson double density), Print, Quit: once by
  // the highlighted letters, once by the arrows, Enter and Escape (which chooses, as Enter).
  const PipedRun letters = RunPiped(IrisAnswers() + "  \rg  sbp  q");
  std::string arrows = IrisAnswers() + "  \r";
  for (int i = 0; i < 6; ++i) arrows += down;
  arrows += "\r  " + down + down + "\r";
  for (int i = 0; i < 5; ++i) arrows += up;
  arrows += "\x1b\r  " + down + "\x1b";
  const PipedRun keys = RunPiped(arrows);
  ASSERT_EQ(letters.status, 0);
  ASSERT_EQ(keys.status, 0) << keys.stopped_at;
  EXPECT_TRUE(keys.stopped_at.empty());
  EXPECT_GT(letters.printed.size(), 10'000u);
  EXPECT_EQ(keys.printed, letters.printed);
}

// Keys are decoded from UTF-8 whatever the locale, so the name typed is the UTF-8 name.
TEST(PipeSession, AFileNameTypedIsItsUtf8Name) {
  ScriptPipe input("");
  pc::VirtualClock clock;
  const host::PipeHost host(input.fd(), clock);
  EXPECT_EQ(host.HostFileName("caf\x82.dat"), "caf\xc3\xa9.dat");
}

// Keys typed first (the program's FILE argument) answer the first prompt as the same keys
// from the input do: the same screen, the same print.
TEST(PipeSession, KeysTypedFirstAnswerAsTheInputsOwn) {
  const std::string name = std::string(KELVORAN_SOURCE_DIR) + "/examples/iris.dat\r";
  const std::string rest = "1,2,3\r4\rcm\rpetal width\rIris\r\r\r  \rg  q";
  const PipedRun typed = RunPiped(name + rest);
  const PipedRun first = RunPiped(rest, name);
  ASSERT_EQ(typed.status, 0);
  EXPECT_EQ(first.status, 0);
  EXPECT_GT(first.printed.size(), 10'000u);
  EXPECT_EQ(first.printed, typed.printed);
  EXPECT_EQ(first.screen.cells(), typed.screen.cells());
}

}  // namespace
}  // namespace session
