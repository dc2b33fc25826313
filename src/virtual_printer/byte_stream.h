#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace prn {

// Fills `buffer` with up to `capacity` bytes of a stream: answers how many, 0 at its end, or
// -1 when reading failed (errno says why).
using ByteReader = std::function<long(std::uint8_t* buffer, std::size_t capacity)>;

// A printer stream, read as it arrives. Bytes are addressed by their offset from the start of
// the stream, but only a window of them is held: what lies before the release mark is dropped
// as more is read, so a reader that keeps releasing holds only the longest command it looked
// at plus one read's worth.
class ByteStream {
 public:
  // The read size, and so the least the window grows by.
  static constexpr std::size_t kReadBytes = 64 * 1024;

  // A stream held whole in memory, not copied.
  explicit ByteStream(std::span<const std::uint8_t> bytes);
  explicit ByteStream(ByteReader reader);
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  // True when the bytes before offset `end` have arrived, reading until they have or the
  // stream ends.
  bool Has(std::size_t end) {
    if (end <= base_ + held_) return true;
    return Read(end);
  }
  // The byte at `offset`, which Has() confirmed and no Release() dropped.
  std::uint8_t operator[](std::size_t offset) const { return data_[offset - base_]; }
  std::span<const std::uint8_t> Slice(std::size_t offset, std::size_t count) const {
    return {data_ + (offset - base_), count};
  }
  // How many bytes have arrived: once Has() answered false, the stream's length.
  std::size_t size() const { return base_ + held_; }

  // Bytes before `offset` are no longer needed.
  void Release(std::size_t offset) {
    if (offset > release_) release_ = offset;
  }

  // The errno of a read that failed (the stream then ends there), or 0.
  int read_error() const { return read_error_; }
  // The most bytes the window ever held.
  std::size_t peak_window() const { return peak_window_; }

 private:
  bool Read(std::size_t end);

  ByteReader reader_;
  std::vector<std::uint8_t> buffer_;
  const std::uint8_t* data_ = nullptr;
  // The offset of data_[0], and how many bytes from there are held.
  std::size_t base_ = 0;
  std::size_t held_ = 0;
  std::size_t release_ = 0;
  bool ended_ = false;
  int read_error_ = 0;
  std::size_t peak_window_ = 0;
};

}  // namespace prn
