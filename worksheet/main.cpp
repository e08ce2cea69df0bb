// KORVALD: the loan worksheet.
#include <cstdio>

int main() {
  std::puts("KORVALD: the worksheet program is being built; the engine is ready in KORVALD1.so.");
  return 0;
}
