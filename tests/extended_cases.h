// The operands the software extended type is compared with the hardware on:
// values of every shape and the pairs that reach the hard cases of each
// operation (ties of products and quotients, cancellation, the ends of the
// range). Shared by the comparison in the unit tests and by the table that
// holds other builds (WebAssembly) to the same bits. Needs x87 long double.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/extended.h"

namespace extended_cases {

using extended_detail::U128;

inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr int kBias = 16383;
inline constexpr int kMaxFinite = 0x7FFE;  // largest exponent field of a finite value

struct Bits80 {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

inline Bits80 bits_of(long double x) {
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &x, 10);
  Bits80 b{};
  std::memcpy(&b.significand, raw, 8);
  std::memcpy(&b.sign_exponent, raw + 8, 2);
  return b;
}

inline Bits80 bits_of(SoftExtended x) { return {x.sign_exponent(), x.significand()}; }

inline long double hardware(Bits80 b) {
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &b.significand, 8);
  std::memcpy(raw + 8, &b.sign_exponent, 2);
  long double x;
  std::memcpy(&x, raw, sizeof x);
  return x;
}

inline SoftExtended soft(long double x) {
  const Bits80 b = bits_of(x);
  return SoftExtended::from_bits(b.sign_exponent, b.significand);
}

// A canonical encoding: the integer bit set exactly when the field is not 0.
inline long double make(bool negative, int field, std::uint64_t significand) {
  significand = field == 0 ? significand & ~kIntegerBit : significand | kIntegerBit;
  return hardware({static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), significand});
}

inline bool is_nan(Bits80 b) { return (b.sign_exponent & 0x7FFF) == 0x7FFF && (b.significand << 1) != 0; }

inline std::string hex(Bits80 b) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.sign_exponent, static_cast<unsigned long long>(b.significand));
  return text;
}

// Operands of every shape that matters: specials, any encoding, the edges of
// the range, short significands (exact products and ties), values of float
// and double, values next to a rounding tie of float or double.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t bits() { return rng_(); }
  int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  bool coin() { return (rng_() & 1) != 0; }

  long double any() {
    switch (below(8)) {
      case 0: return special();
      case 1: return make(coin(), below(kMaxFinite + 1), bits());
      case 2: return make(coin(), kBias - 80 + below(161), sparse());
      case 3: return make(coin(), kBias - 80 + below(161), short_significand());
      case 4: return make(coin(), coin() ? below(140) : kMaxFinite - below(140), coin() ? bits() : sparse());
      case 5: return bit_cast<float>(static_cast<std::uint32_t>(bits()));
      case 6: return bit_cast<double>(bits());
      default: return near_narrow_tie();
    }
  }

  // A second operand close to the first in exponent or in value, where sums
  // cancel or land next to the rounding position of the larger operand.
  long double related(long double a) {
    const Bits80 b = bits_of(a);
    const int field = b.sign_exponent & 0x7FFF;
    if (field == 0x7FFF) return any();
    switch (below(4)) {
      case 0: return -a;
      case 1: return make(b.sign_exponent >> 15, field, b.significand + static_cast<std::uint64_t>(below(7) - 3));
      default: {
        const int shifted = std::clamp(field - 70 + below(141), 0, kMaxFinite);
        return make(coin(), shifted, coin() ? bits() : sparse());
      }
    }
  }

  long double special() {
    static const long double values[] = {
        0.0L, 1.0L, 2.0L, 3.0L, 0.5L, 0.1L, std::ldexp(1.0L, 13000),
        std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN(),
        std::numeric_limits<long double>::max(),
        std::numeric_limits<long double>::min(),
        std::numeric_limits<long double>::denorm_min(),
        std::numeric_limits<long double>::min() - std::numeric_limits<long double>::denorm_min(),
        std::numeric_limits<float>::max(), std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
    };
    const long double v = values[below(sizeof values / sizeof values[0])];
    return coin() ? -v : v;
  }

  // A significand with its low bits cleared, so that results are often exact
  // or exactly halfway.
  std::uint64_t sparse() { return bits() & (~std::uint64_t{0} << below(64)); }
  // At most 8 significant bits, at the top.
  std::uint64_t short_significand() { return (bits() | 1) << 56 << below(8); }

  // A value whose bits below the last bit of float or double (normal or
  // subnormal, or near overflow) are half an ulp, give or take a little.
  long double near_narrow_tie() {
    const bool to_float = coin();
    const int precision = to_float ? 24 : 53;
    const int min_exponent = to_float ? -126 : -1022;
    const int max_exponent = to_float ? 127 : 1023;
    int exponent = 0;
    switch (below(3)) {
      case 0: exponent = min_exponent - below(precision + 1); break;
      case 1: exponent = max_exponent - below(3); break;
      default: exponent = below(200) - 100; break;
    }
    const int dropped = 64 - precision + std::max(0, min_exponent - exponent);
    const std::uint64_t mask = dropped >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << dropped) - 1;
    const std::uint64_t low = (std::uint64_t{1} << (dropped - 1)) + static_cast<std::uint64_t>(below(5) - 2);
    const std::uint64_t high = below(4) == 0 ? ~std::uint64_t{0} : bits();
    return make(coin(), exponent + kBias, (high & ~mask) | (low & mask));
  }

 private:
  std::mt19937_64 rng_;
};

// The inverse of an odd number modulo 2^128, by Newton's iteration.
inline U128 inverse(U128 odd) {
  U128 x = odd;  // right to 3 bits
  for (int i = 0; i < 6; ++i) x *= 2 - odd * x;
  return x;
}

// The pairs of each comparison, handed to visit(a, b).
template <class Visit>
void mixed_pairs(std::uint64_t seed, int count, Visit visit) {
  Operands gen(seed);
  for (int i = 0; i < count; ++i) {
    const long double a = gen.any();
    visit(a, gen.coin() ? gen.any() : gen.related(a));
  }
}

// The way formulas use it: single-precision quantities and constants of
// either width, results stored back to float.
template <class Visit>
void float_and_double_pairs(std::uint64_t seed, int count, Visit visit) {
  Operands gen(seed);
  const auto value = [&gen]() -> long double {
    switch (gen.below(3)) {
      case 0: return bit_cast<float>(static_cast<std::uint32_t>(gen.bits()));
      case 1: return std::ldexp(static_cast<float>(gen.bits() >> 40), gen.below(60) - 40);
      default: return bit_cast<double>(gen.bits());
    }
  };
  for (int i = 0; i < count; ++i) {
    const long double a = value();
    visit(a, value());
  }
}

// Products whose low half is next to (or at) half an ulp: b is solved from a
// so that a * b mod 2^64 is 2^63 or 2^62 plus a small offset.
template <class Visit>
void product_near_tie_pairs(std::uint64_t seed, int count, Visit visit) {
  Operands gen(seed);
  for (int i = 0; i < count; ++i) {
    const std::uint64_t a = gen.bits() | kIntegerBit | 1;
    const std::uint64_t target = (gen.coin() ? kIntegerBit : kIntegerBit >> 1) + static_cast<std::uint64_t>(gen.below(5) - 2);
    const std::uint64_t b = target * static_cast<std::uint64_t>(inverse(a));
    if ((b & kIntegerBit) == 0) continue;
    // Mostly normal products; some at the bottom of the range, where the
    // rounding position moves into the subnormals.
    int field_a = kBias - 40 + gen.below(81);
    int field_b = kBias - 40 + gen.below(81);
    if (gen.below(8) == 0) {  // a product of about 2^(-16382 - k)
      field_a = kBias - 100 - gen.below(100);
      field_b = 2 * kBias - 16382 - gen.below(70) - field_a;
    }
    visit(make(gen.coin(), field_a, a), make(gen.coin(), field_b, b));
  }
}

// Quotients within a hair of halfway between two extended values: for an odd
// midpoint m of 65 bits and a small e, b solves a * 2^k - b * m = e.
template <class Visit>
void quotient_near_tie_pairs(std::uint64_t seed, int count, Visit visit) {
  Operands gen(seed);
  const U128 mask65 = (U128{1} << 65) - 1;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t m_low = gen.bits() | 1;  // the midpoint is 2^64 + m_low
    int e = gen.below(7) - 3;
    if (e == 0) e = 1;
    const U128 minus_e = e < 0 ? U128(-e) : U128{0} - U128(e);
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (gen.coin()) {  // quotient in [1, 2): a * 2^64 = b * m + e
      b = static_cast<std::uint64_t>(minus_e * inverse(m_low));
      if ((b & kIntegerBit) == 0) continue;
      const U128 sum = U128{b} * m_low - minus_e;
      const U128 quotient = U128{b} + (sum >> 64);
      if ((quotient >> 64) != 0) continue;
      a = static_cast<std::uint64_t>(quotient);
    } else {  // quotient in (1/2, 1): a * 2^65 = b * m + e
      const U128 m = (U128{1} << 64) | m_low;
      const U128 b_wide = (minus_e * inverse(m)) & mask65;
      if ((b_wide >> 63) != 1) continue;
      b = static_cast<std::uint64_t>(b_wide);
      const U128 sum = U128{b} * m_low - minus_e;
      a = static_cast<std::uint64_t>((U128{b} + (sum >> 64)) >> 1);
      if ((a & kIntegerBit) == 0) continue;
    }
    const int field_a = gen.below(8) == 0 ? 1 + gen.below(70) : kBias - 40 + gen.below(81);
    const int field_b = kBias - 40 + gen.below(81);
    visit(make(gen.coin(), field_a, a), make(gen.coin(), field_b, b));
  }
}

// Values to narrow to float and double: next to their rounding ties, and
// of any kind.
template <class Visit>
void narrowing_values(std::uint64_t seed, int count, Visit visit) {
  Operands gen(seed);
  for (int n = 0; n < count; ++n) visit((n & 1) != 0 ? gen.near_narrow_tie() : gen.any());
}

}  // namespace extended_cases
