/*
 * Reads text lines from a descriptor through a 4096-byte buffer. ReadLine and AtEnd first skip
 * what a cut line left behind, then call Fill, which reads only once position_ has caught up with
 * filled_. When Fill answers 0 and the two are still equal, the file has physically ended. Ctrl-Z
 * is left unconsumed, so later reads stop at it again.
 */
#include "pc/text_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/own_terminal.h"
#include "pc/program_end.h"

namespace pc {

namespace {
constexpr char kCtrlZ = 0x1A;

}  // namespace

int DosErrorOf(int errno_value, bool reading) {
  // A failed read gives 100, whatever errno holds.
  if (reading) return runtime_error::kDiskReadError;
  switch (errno_value) {
    case ENOENT:
      return runtime_error::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return runtime_error::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return runtime_error::kTooManyOpenFiles;
    default:  // EACCES, EPERM, EISDIR and the rest
      return runtime_error::kFileAccessDenied;
  }
}

int TextFile::Open(const std::string& path) {
  Close();
  int fd;
  do {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer and hang the prompt.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return DosErrorOf(errno, false);
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || files::IsOwnTerminal(fd)) {
    ::close(fd);
    return runtime_error::kFileAccessDenied;
  }
  // The file stays non-blocking: a read that finds no bytes waits through wait_, which still
  // reads the keyboard.
  fd_ = fd;
  position_ = filled_ = 0;
  physical_end_ = false;
  in_cut_line_ = false;
  return 0;
}

// The descriptor keeps its own mode: a blocking one waits inside read, not through wait_.
void TextFile::Adopt(int fd) {
  Close();
  fd_ = fd;
  position_ = filled_ = 0;
  physical_end_ = false;
  in_cut_line_ = false;
}

void TextFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int TextFile::Fill() {
  if (position_ < filled_ || physical_end_) return 0;
  ssize_t got;
  for (;;) {
    got = ::read(fd_, buffer_, sizeof buffer_);
    if (got >= 0) break;
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return DosErrorOf(errno, true);
    if (wait_) {
      wait_(fd_);
    } else {
      pollfd file{fd_, POLLIN, 0};
      poll(&file, 1, -1);
    }
  }
  position_ = 0;
  filled_ = static_cast<std::size_t>(got);
  // Remembered, so that read is not called again after the end.
  if (got == 0) physical_end_ = true;
  return 0;
}

// A failure also answers true, so a loop that reads until the end stops.
bool TextFile::AtEnd(int& error) {
  error = SkipRestOfCutLine();
  if (error != 0) return true;
  error = Fill();
  if (error != 0) return true;
  return position_ >= filled_ || buffer_[position_] == kCtrlZ;
}

int TextFile::SkipRestOfCutLine() {
  if (!in_cut_line_) return 0;
  // Cleared first: ReadLine calls this method again and would otherwise recurse without end.
  in_cut_line_ = false;
  std::string rest;
  for (;;) {
    // Read in pieces, nothing kept, until the line end is passed.
    if (const int error = ReadLine(rest); error != 0 || !in_cut_line_) return error;
    in_cut_line_ = false;
  }
}

int TextFile::ReadLine(std::string& line) {
  line.clear();
  if (const int error = SkipRestOfCutLine(); error != 0) return error;
  for (;;) {
    // Tested before looking for the line end, so a line of exactly 65536 characters counts as cut
    // too; the skip then passes just its line end.
    if (line.size() == kMaxLineLength) {
      in_cut_line_ = true;
      return 0;
    }
    if (const int error = Fill(); error != 0) return error;
    if (position_ >= filled_) return 0;
    const char c = buffer_[position_];
    if (c == kCtrlZ) return 0;
    ++position_;
    if (c == '\n') return 0;
    if (c == '\r') {
      // The line feed may be the first byte of the next buffer.
      if (const int error = Fill(); error != 0) return error;
      if (position_ < filled_ && buffer_[position_] == '\n') ++position_;
      return 0;
    }
    line.push_back(c);
  }
}

}  // namespace pc
