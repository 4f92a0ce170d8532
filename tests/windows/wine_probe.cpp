// Says what kind of program ran and in which arithmetic mode. Under a Wine
// that cannot run 64-bit programs nothing runs and nothing is printed, yet
// the exit code may still be 0: the test matches the whole line.
#include <cfloat>
#include <cstdio>

#include "convert/arithmetic.h"
#include "convert/fpu/fpu.h"

int main() {
  ResetArithmetic();
  std::printf("x86-64 Windows program: %zu-byte pointers, %d-bit long double significand, control word 0x%04X\n",
              sizeof(void*), LDBL_MANT_DIG, static_cast<unsigned>(fpu::StoreControlWord()));
  return 0;
}
