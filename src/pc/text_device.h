#pragma once

#include <string>
#include <string_view>

namespace pc {

// A text device of the run-time, to which the standard input and output files are bound. The
// program's text screen services put their console device here at start-up.
class TextDevice {
 public:
  virtual ~TextDevice() = default;
  virtual void Write(std::string_view text) = 0;
  // Writes what is buffered to the screen and runs the device's break check.
  virtual void Flush() = 0;
  // Reads one line of input, without its line end, keeping at most `max_length` characters.
  virtual std::string ReadLine(std::size_t max_length) = 0;
};

}  // namespace pc
