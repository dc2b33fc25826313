#pragma once

#include <cstddef>

namespace pc {

// The run-time heap as the program sees it: a budget of bytes from which records and saved
// screen regions are taken. The storage itself comes from the C++ allocator; this keeps the
// count, so that "the largest free block is too small" happens exactly as on a PC with its
// memory full, and tests can make it happen with a small budget.
class Heap {
 public:
  // About what a PC with 640 KB leaves a program of this size.
  static constexpr std::size_t kDefaultBytes = 450 * 1024;

  explicit Heap(std::size_t capacity = kDefaultBytes) : capacity_(capacity) {}

  // The largest block that can be taken now.
  std::size_t MaxAvail() const { return capacity_ - in_use_; }
  // Takes `bytes`; false, with nothing taken, when they do not fit.
  bool Take(std::size_t bytes) {
    if (bytes > MaxAvail()) return false;
    in_use_ += bytes;
    return true;
  }
  void Give(std::size_t bytes) { in_use_ -= bytes < in_use_ ? bytes : in_use_; }
  std::size_t in_use() const { return in_use_; }

 private:
  std::size_t capacity_;
  std::size_t in_use_ = 0;
};

}  // namespace pc
