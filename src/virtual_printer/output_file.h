#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace prn {

// The file a stream is read from, told by device and inode, so that no output is written
// over it whatever name it is given.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;
};
FileIdentity IdentityOf(int fd);

// One output file being written: a path, or the standard output for "-". Bytes are gathered
// and written with write(2), so that the first failure keeps its errno. A file this program
// made or truncated is removed again when it is given up, so no partial file is left; the
// standard output, a device or a pipe is only left.
class OutputFile {
 public:
  // Opens `path` for writing. A path holding `%n` (or `%Nn`, N a digit: at least N digits
  // with leading zeros) is a counter: the first number whose file does not exist yet is
  // taken, so that runs one after another never write over each other; `%%` is a percent
  // sign. Refuses the file `input` is. Answers the reason in `error` on failure.
  static std::optional<OutputFile> Open(const std::string& path, const FileIdentity& input,
                                        std::string& error);
  // Writes to a copy of the open descriptor `fd` (a temporary file of the caller's), told as
  // `name`; it is never removed.
  static std::optional<OutputFile> Adopt(int fd, std::string name, std::string& error);
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  ~OutputFile();

  // The file's name as opened (the counter filled in), or "standard output".
  const std::string& name() const { return name_; }
  bool is_standard_output() const { return fd_ == 1; }
  // Bytes written so far, those still gathered included.
  std::size_t offset() const { return offset_; }

  // False once a write failed; error() then says why.
  bool Write(const void* bytes, std::size_t count);
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  // Writes what is gathered and closes the file.
  bool Close();
  // Closes the file and removes it if this program made it.
  void Remove();
  const std::string& error() const { return error_; }

 private:
  OutputFile(int fd, std::string name, bool removable);
  bool Flush();
  void Failed(int error_number);

  int fd_;
  std::string name_;
  bool removable_;
  std::vector<std::uint8_t> gathered_;
  std::size_t offset_ = 0;
  std::string error_;
};

// Whether `path` holds a counter (%n or %Nn).
bool HasCounter(const std::string& path);
// `path` with its counter given `number`: plot-%3n.pdf and 7 give plot-007.pdf. A path
// without a counter is answered unchanged.
std::string FillCounter(const std::string& path, int number);

}  // namespace prn
