// Placeholder until the printer interpreters land.
#include <cstdio>
int main() {
  std::puts("kelvoran-prn");
  return 0;
}
