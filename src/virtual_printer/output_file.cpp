#include "virtual_printer/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "files/planted_link.h"

namespace prn {
namespace {

constexpr std::size_t kGatherBytes = 64 * 1024;
// Runs of a session, each writing the next number: far more than anyone prints.
constexpr int kMaxCounter = 1000000;

bool SameFile(const struct stat& info, const FileIdentity& input) {
  return input.known && info.st_dev == input.device && info.st_ino == input.inode;
}

// Opens one named file; the caller has checked it is not the input. A link another user
// planted in a shared folder is not written through.
int OpenForWriting(const std::string& path, bool exclusive, bool* planted = nullptr) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  return files::OpenForWriting(path, flags, 0666, planted);
}

// `path` with its counter given `number`, and whether it has one.
std::string Expand(const std::string& path, int number, bool& counter) {
  counter = false;
  std::string filled;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // A plain character, and a '%' that starts no counter, are copied as they are.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    if (path[i] != '%' || i + 1 == path.size()) {
      filled += path[i];
    } else if (path[i + 1] == '%') {
      filled += '%';
      ++i;
    } else if (path[i + 1] == 'n') {
      filled += std::to_string(number);
      counter = true;
      ++i;
    } else if (path[i + 1] >= '1' && path[i + 1] <= '9' && i + 2 < path.size() &&
               path[i + 2] == 'n') {
      std::string digits = std::to_string(number);
      const auto width = static_cast<std::size_t>(path[i + 1] - '0');
      if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
      filled += digits;
      counter = true;
      i += 2;
    } else {
      filled += path[i];
    }
  }
  return filled;
}

}  // namespace

FileIdentity IdentityOf(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return {};
  return {info.st_dev, info.st_ino, true};
}

bool HasCounter(const std::string& path) {
  bool counter;
  Expand(path, 1, counter);
  return counter;
}

// A name without a counter is taken as it is, percent signs and all.
std::string FillCounter(const std::string& path, int number) {
  bool counter;
  const std::string filled = Expand(path, number, counter);
  return counter ? filled : path;
}

std::optional<OutputFile> OutputFile::Open(const std::string& path, const FileIdentity& input,
                                           std::string& error) {
  struct stat info {};
  if (path == "-") {
    // Pictures on a terminal only garble it, as compressors know.
    if (isatty(1)) {
      error = "not writing pages to a terminal; send the standard output to a file or a program";
      return std::nullopt;
    }
    if (fstat(1, &info) == 0 && S_ISREG(info.st_mode) && SameFile(info, input)) {
      error = "the standard output is the input file; not writing over it";
      return std::nullopt;
    }
    return OutputFile(1, "standard output", false);
  }
  if (!HasCounter(path)) {
    if (stat(path.c_str(), &info) == 0 && SameFile(info, input)) {
      error = path + " is the input; not writing over it (name another with -o)";
      return std::nullopt;
    }
    bool planted = false;
    const int fd = OpenForWriting(path, false, &planted);
    if (fd < 0) {
      error = planted ? path + " " + files::kPlantedLinkWords
                      : "cannot write " + path + ": " + std::strerror(errno);
      return std::nullopt;
    }
    // Only a regular file is ever removed; a device or a pipe named as output is left.
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    return OutputFile(fd, path, regular);
  }
  for (int number = 1; number <= kMaxCounter; ++number) {
    const std::string name = FillCounter(path, number);
    const int fd = OpenForWriting(name, true);
    if (fd >= 0) return OutputFile(fd, name, true);
    if (errno != EEXIST) {
      error = "cannot write " + name + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  error = "cannot write " + path + ": every number of the counter is taken";
  return std::nullopt;
}

std::optional<OutputFile> OutputFile::Adopt(int fd, std::string name, std::string& error) {
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 2);
  if (copy < 0) {
    error = "cannot write " + name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return OutputFile(copy, std::move(name), false);
}

OutputFile::OutputFile(int fd, std::string name, bool removable)
    : fd_(fd), name_(std::move(name)), removable_(removable) {
  gathered_.reserve(kGatherBytes);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      removable_(other.removable_),
      gathered_(std::move(other.gathered_)),
      offset_(other.offset_),
      error_(std::move(other.error_)) {}

OutputFile::~OutputFile() {
  if (fd_ > 1) close(fd_);
}

bool OutputFile::Write(const void* bytes, std::size_t count) {
  if (!error_.empty() || fd_ < 0) return false;
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  offset_ += count;
  if (gathered_.size() + count > kGatherBytes && !Flush()) return false;
  if (count >= kGatherBytes) {
    gathered_.assign(first, first + count);
    return Flush();
  }
  gathered_.insert(gathered_.end(), first, first + count);
  return true;
}

bool OutputFile::Flush() {
  std::size_t done = 0;
  while (done < gathered_.size()) {
    const ssize_t count = write(fd_, gathered_.data() + done, gathered_.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      Failed(count < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  gathered_.clear();
  return true;
}

void OutputFile::Failed(int error_number) {
  if (error_.empty()) error_ = "cannot write " + name_ + ": " + std::strerror(error_number);
}

bool OutputFile::Close() {
  if (fd_ < 0) return error_.empty();
  bool good = error_.empty() && Flush();
  if (fd_ > 1) {
    // A file system may report a failed write only now (NFS, a full quota).
    if (close(fd_) != 0 && good) {
      Failed(errno);
      good = false;
    }
  }
  fd_ = -1;
  return good;
}

void OutputFile::Remove() {
  if (fd_ > 1) close(fd_);
  fd_ = -1;
  if (removable_) unlink(name_.c_str());
}

}  // namespace prn
