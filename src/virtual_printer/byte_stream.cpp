/*
 * Slides a window over a stream: when Has() lacks bytes, Read discards the released ones, then
 * appends reads until the wanted offset is held or input ends.
 */
#include "virtual_printer/byte_stream.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace prn {

ByteStream::ByteStream(std::span<const std::uint8_t> bytes)
    : data_(bytes.data()), held_(bytes.size()), ended_(true), peak_window_(bytes.size()) {}

ByteStream::ByteStream(ByteReader reader) : reader_(std::move(reader)) {}

bool ByteStream::Read(std::size_t end) {
  // A span stream starts out ended, so data_ keeps pointing at the caller's bytes.
  if (ended_) return false;
  // Drop what was released before growing, so the window holds only what is still wanted.
  const std::size_t drop = std::min(release_, base_ + held_) - std::min(release_, base_);
  // With base_ 100 and held_ 50, release_ 120 drops 20 and 200 drops all 50.
  if (drop > 0) {
    std::memmove(buffer_.data(), buffer_.data() + drop, held_ - drop);
    base_ += drop;
    held_ -= drop;
  }
  while (base_ + held_ < end) {
    buffer_.resize(held_ + kReadBytes);
    const long count = reader_(buffer_.data() + held_, kReadBytes);
    if (count <= 0) {
      if (count < 0) read_error_ = errno != 0 ? errno : EIO;
      ended_ = true;
      break;
    }
    held_ += static_cast<std::size_t>(count);
  }
  buffer_.resize(held_);
  // Resizing may move the storage, so earlier slices don't survive this.
  data_ = buffer_.data();
  if (held_ > peak_window_) peak_window_ = held_;
  return end <= base_ + held_;
}

}  // namespace prn
