/*
 * Tests for reading a text file line by line, where CR, LF or CR LF ends a line and Ctrl-Z ends
 * the file. The line tests write exact bytes to a temporary folder and compare them with the lines
 * ReadAll collects; the others check opening and the DOS numbers given for its failures.
 */
#include "pc/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/temp_folder.h"
#include "pc/program_end.h"

namespace pc {
namespace {

std::vector<std::string> ReadAll(const std::string& path) {
  TextFile file;
  EXPECT_EQ(file.Open(path), 0);
  std::vector<std::string> lines;
  int error = 0;
  // The end is tested before each read, so an empty file gives no lines rather than one empty
  // line.
  while (!file.AtEnd(error)) {
    std::string line;
    EXPECT_EQ(file.ReadLine(line), 0);
    lines.push_back(line);
  }
  EXPECT_EQ(error, 0);
  return lines;
}

TEST(TextFile, SplitsLinesAtEveryKindOfLineEnd) {
  app_test::TempFolder folder;
  const struct {
    const char* name;
    // Literals are split after \x1a because a hexadecimal escape would take in a following a or c
    // as another digit.
    std::string bytes;
    // A CR takes an LF right after it along, but an LF takes nothing: in "a\n\n\r\n\rb" the ends
    // are LF, LF, CR LF and CR, which leaves three empty lines.
    std::vector<std::string> lines;
  } cases[] = {
      {"cr", "a\rb\r", {"a", "b"}},
      {"cr lf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"no last line end", "a\nb", {"a", "b"}},
      {"empty lines kept", "a\n\n\r\n\rb", {"a", "", "", "", "b"}},
      {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"ctrl-z ends the file",
       "a\r\nb\x1a"
       "c\r\n",
       {"a", "b"}},
      {"ctrl-z first",
       "\x1a"
       "a",
       {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(folder.Write("f", c.bytes)), c.lines);
  }
}

TEST(TextFile, ReadsALineLongerThanItsBuffer) {
  app_test::TempFolder folder;
  const std::string long_line(10000, 'x');
  // The CR of the first line end falls on the last byte of a buffer fill.
  const std::string first(4095, 'y');
  // The LF arrives with the next fill. Taken as an end of its own, it would add an empty line
  // after the first.
  EXPECT_EQ(ReadAll(folder.Write("f", first + "\r\n" + long_line + "\r\nz")),
            (std::vector<std::string>{first, long_line, "z"}));
}

// A line is kept up to a cap far above any real one, and the rest of it skipped: a file with
// no line ends cannot fill the memory.
TEST(TextFile, CutsALineAtItsCapAndSkipsTheRest) {
  app_test::TempFolder folder;
  constexpr std::size_t kCap = TextFile::kMaxLineLength;
  const std::string kept(kCap, 'x');
  const struct {
    const char* name;
    std::string bytes;
    // Skipping must stop at the line end, or the line after a cut one would be lost.
    std::vector<std::string> lines;
  } cases[] = {
      {"longer line, then another", kept + std::string(70000, 'y') + "\r\n1 2\n", {kept, "1 2"}},
      {"a line exactly at the cap", kept + "\nz", {kept, "z"}},
      {"cut just before its CR LF", kept + "y\r\nz", {kept, "z"}},
      {"no line end at all", kept + std::string(3 * kCap, 'y'), {kept}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(folder.Write("f", c.bytes)), c.lines);
  }
}

TEST(TextFile, AnswersDosErrorNumbersForAFailedOpen) {
  app_test::TempFolder folder;
  const std::string plain = folder.Write("plain", "DATA\n");
  const std::string locked = folder.Write("locked", "DATA\n");
  ::chmod(locked.c_str(), 0);
  TextFile file;
  EXPECT_EQ(file.Open((folder.path() / "missing").string()), runtime_error::kFileNotFound);
  EXPECT_EQ(file.Open(plain + "/below"), runtime_error::kPathNotFound);
  // POSIX allows a folder to be opened for reading, so the reader itself has to refuse it.
  EXPECT_EQ(file.Open(folder.path().string()), runtime_error::kFileAccessDenied);
  // Root can read a file whatever its mode, so the check would fail there.
  if (::geteuid() != 0) {
    EXPECT_EQ(file.Open(locked), runtime_error::kFileAccessDenied);
  }
  EXPECT_FALSE(file.is_open());
  // The same object must still be usable after its failed opens.
  EXPECT_EQ(file.Open(plain), 0);
  EXPECT_TRUE(file.is_open());
}

// Opening a FIFO must not wait for a writer; with none, the file is simply empty.
TEST(TextFile, OpensAFifoWithoutWaiting) {
  app_test::TempFolder folder;
  const std::string fifo = (folder.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(ReadAll(fifo).empty());
}

TEST(DosErrorOf, MapsErrnoToDosNumbers) {
  EXPECT_EQ(DosErrorOf(ENOENT, false), 2);
  EXPECT_EQ(DosErrorOf(ENOTDIR, false), 3);
  EXPECT_EQ(DosErrorOf(EMFILE, false), 4);
  EXPECT_EQ(DosErrorOf(EACCES, false), 5);
  EXPECT_EQ(DosErrorOf(EIO, true), 100);
}

}  // namespace
}  // namespace pc
