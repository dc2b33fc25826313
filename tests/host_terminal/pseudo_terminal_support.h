#pragma once

#include <string>

namespace host_test {

// A pseudo-terminal of the test's own: the terminal end is handed to the code under test,
// and what that code writes to it is read back from the other.
class PseudoTerminal {
 public:
  PseudoTerminal(int columns, int rows);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int terminal() const { return terminal_; }
  void Resize(int columns, int rows);
  // All written to the terminal end so far.
  std::string Read();

 private:
  int master_ = -1;
  int terminal_ = -1;
};

}  // namespace host_test
