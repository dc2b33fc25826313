// Placeholder until the terminal host lands.
#include <cstdio>
int main() {
  std::puts("kelvoran-plot");
  return 0;
}
