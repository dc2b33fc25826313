#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace pc {

// The run-time's text file, opened for reading. A line ends at a carriage return, a carriage
// return and line feed, or a lone line feed; Ctrl-Z (1Ah) ends the file, also inside a line.
// Failures are answered as DOS I/O error numbers (0 for success), the way the run-time's
// IOResult reports them.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() { Close(); }

  // Opens `path` for reading. A directory is not a text file and cannot be opened, and
  // neither is the program's own terminal (its keyboard is not a file).
  int Open(const std::string& path);
  // What a read does while the file has no bytes yet (a pipe whose writer is silent): calls
  // `wait` with the descriptor, which returns once it may have some, or ends the run. Unset,
  // the read waits for the file alone.
  void WaitWith(std::function<void(int fd)> wait) { wait_ = std::move(wait); }
  // Reads from a descriptor that is already open (a pipe or a socket); it is closed with the
  // file.
  void Adopt(int fd);
  bool is_open() const { return fd_ >= 0; }
  void Close();

  // Far more than any line of a text file the program reads. A longer one is cut there and
  // the rest of it skipped, so that a file without line ends (or a device that never ends)
  // cannot fill the memory.
  static constexpr std::size_t kMaxLineLength = 64 * 1024;

  // True at the physical end of the file and before a Ctrl-Z. Sets `error` when the read
  // needed to find out fails.
  bool AtEnd(int& error);
  // Reads the rest of the current line, up to kMaxLineLength characters, and moves past its
  // line end. What is left of a longer line is skipped before the next read.
  int ReadLine(std::string& line);

 private:
  // Makes sure a byte is buffered unless the file has ended; answers a DOS error number.
  int Fill();
  // Moves past the line end of a line that was cut, when there is one.
  int SkipRestOfCutLine();

  int fd_ = -1;
  std::function<void(int fd)> wait_;
  char buffer_[4096];
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool physical_end_ = false;
  bool in_cut_line_ = false;
};

// The DOS I/O error number for a failed open(2) or read(2).
int DosErrorOf(int errno_value, bool reading);

}  // namespace pc
