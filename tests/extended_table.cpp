// Writes a table of extended-precision operations and conversions with the
// x87 hardware's results, for builds without that hardware to check their
// software extended type against (tests/extended_check.cpp, in WebAssembly).
// One case a line, every value in hex, an extended value as
// "sign-and-exponent:significand":
//   o A B A+B A-B A*B A/B C   the four operations; C has bits for
//                             ==, !=, <, <=, >, >= (1, 2, 4, 8, 16, 32)
//   n X F D                   X rounded to float and to double (their bits)
//   w i|f|d V X               an int64, float or double V widened exactly
#include <cstdint>
#include <cstdio>

#include "tests/extended_cases.h"

namespace {

using namespace extended_cases;

void put(long double x) {
  const Bits80 b = bits_of(x);
  std::printf(" %04x:%016llx", b.sign_exponent, static_cast<unsigned long long>(b.significand));
}

void narrowing(long double x) {
  std::printf("n");
  put(x);
  std::printf(" %08x %016llx\n", bit_cast<std::uint32_t>(static_cast<float>(x)),
              static_cast<unsigned long long>(bit_cast<std::uint64_t>(static_cast<double>(x))));
}

void operations(long double a, long double b) {
  const long double results[] = {a + b, a - b, a * b, a / b};
  std::printf("o");
  put(a);
  put(b);
  for (long double r : results) put(r);
  const int comparisons = (a == b ? 1 : 0) | (a != b ? 2 : 0) | (a < b ? 4 : 0) | (a <= b ? 8 : 0) |
                          (a > b ? 16 : 0) | (a >= b ? 32 : 0);
  std::printf(" %x\n", comparisons);
  for (long double r : results) narrowing(r);
}

}  // namespace

int main() {
  if (!kLongDoubleIsX87Extended) {
    std::fprintf(stderr, "extended_table: long double is not the x87 extended format here\n");
    return 77;
  }
  mixed_pairs(0x7ab1e001, 60'000, operations);
  float_and_double_pairs(0x7ab1e002, 30'000, operations);
  product_near_tie_pairs(0x7ab1e003, 30'000, operations);
  quotient_near_tie_pairs(0x7ab1e004, 60'000, operations);
  narrowing_values(0x7ab1e006, 100'000, narrowing);
  Operands gen(0x7ab1e005);
  for (int n = 0; n < 40'000; ++n) {
    const auto i = static_cast<long long>(gen.bits() >> gen.below(64));
    const auto f = static_cast<std::uint32_t>(gen.bits());
    const std::uint64_t d = gen.bits();
    std::printf("w i %016llx", static_cast<unsigned long long>(i));
    put(static_cast<long double>(i));
    std::printf("\nw f %08x", f);
    put(bit_cast<float>(f));
    std::printf("\nw d %016llx", static_cast<unsigned long long>(d));
    put(bit_cast<double>(d));
    std::printf("\n");
  }
  return 0;
}
