#pragma once

#include <cstddef>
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

  // Opens `path` for reading. A directory is not a text file and cannot be opened.
  int Open(const std::string& path);
  // Reads from a descriptor that is already open (a pipe or a socket); it is closed with the
  // file.
  void Adopt(int fd);
  bool is_open() const { return fd_ >= 0; }
  void Close();

  // True at the physical end of the file and before a Ctrl-Z. Sets `error` when the read
  // needed to find out fails.
  bool AtEnd(int& error);
  // Reads the rest of the current line, whole, and moves past its line end.
  int ReadLine(std::string& line);

 private:
  // Makes sure a byte is buffered unless the file has ended; answers a DOS error number.
  int Fill();

  int fd_ = -1;
  char buffer_[4096];
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool physical_end_ = false;
};

// The DOS I/O error number for a failed open(2) or read(2).
int DosErrorOf(int errno_value, bool reading);

}  // namespace pc
