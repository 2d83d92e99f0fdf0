// The 80-bit extended format every formula is evaluated in: long double where
// the compiler's long double is that format, otherwise SoftExtended, a software
// implementation of the same format that yields the same bits.
#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include "platform/bit_cast.h"

// Whether long double is the x87 extended format: a 64-bit significand with an
// explicit integer bit, a 15-bit exponent and gradual underflow.
inline constexpr bool kLongDoubleIsX87Extended =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::min_exponent == -16381 &&
    std::numeric_limits<long double>::max_exponent == 16384 &&
    std::numeric_limits<long double>::denorm_min() < std::numeric_limits<long double>::min();

namespace extended_detail {

__extension__ typedef unsigned __int128 U128;

// A binary format as rounding sees it.
struct BinaryFormat {
  int precision;     // significand bits, the integer bit included
  int min_quantum;   // exponent of the last significand bit of the subnormals
  int max_exponent;  // every finite value is below 2^(max_exponent + 1)
};
inline constexpr BinaryFormat kExtendedFormat{64, -16445, 16383};
inline constexpr BinaryFormat kDoubleFormat{53, -1074, 1023};
inline constexpr BinaryFormat kFloatFormat{24, -149, 127};

// A finite value rounded to a format: significand * 2^quantum, the significand
// below 2^precision and below 2^(precision - 1) only at the least quantum; or a
// value too large for the format.
struct Rounded {
  std::uint64_t significand;
  int quantum;
  bool overflow;
};

enum class Kind { zero, finite, infinite, nan };

// A value taken apart: finite values are significand * 2^exponent.
struct Unpacked {
  Kind kind;
  bool negative;
  std::uint64_t significand;
  int exponent;
};

constexpr int bit_length(U128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// Rounds (sig + f) * 2^exponent to nearest, ties to even, in `format`, where
// 0 <= f < 1 and f is non-zero exactly when `sticky`. The one rounding of
// every operation and conversion, including the step into the subnormals.
// Needs sig != 0, and more bits in sig than the precision when sticky.
constexpr Rounded round_to(U128 sig, int exponent, bool sticky, BinaryFormat format) {
  int quantum = std::max(exponent + bit_length(sig) - format.precision, format.min_quantum);
  U128 kept = 0;
  if (quantum <= exponent) {
    kept = sig << (exponent - quantum);  // exact
  } else if (quantum - exponent <= 128) {
    const int shift = quantum - exponent;
    const U128 rest = shift == 128 ? sig : sig & ((U128{1} << shift) - 1);
    const U128 half = U128{1} << (shift - 1);
    kept = shift == 128 ? 0 : sig >> shift;
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
    if ((kept >> format.precision) != 0) {  // rounded up to the next power of two
      kept >>= 1;
      ++quantum;
    }
  }  // else the value is below half the least subnormal: it rounds to zero
  const bool overflow = kept != 0 && quantum + bit_length(kept) - 1 > format.max_exponent;
  return {static_cast<std::uint64_t>(kept), quantum, overflow};
}

// float and double: sign, biased exponent and fraction with a hidden bit.
template <class Bits>
constexpr Unpacked unpack_interchange(Bits bits, BinaryFormat format) {
  const int fraction_bits = format.precision - 1;
  const int all_ones = 2 * format.max_exponent + 1;
  const bool negative = (bits >> (8 * sizeof(Bits) - 1)) != 0;
  const int field = static_cast<int>((bits >> fraction_bits) & static_cast<Bits>(all_ones));
  const std::uint64_t fraction = bits & ((Bits{1} << fraction_bits) - 1);
  if (field == all_ones) return {fraction == 0 ? Kind::infinite : Kind::nan, negative, 0, 0};
  if (field == 0) return {fraction == 0 ? Kind::zero : Kind::finite, negative, fraction, format.min_quantum};
  return {Kind::finite, negative, fraction | (std::uint64_t{1} << fraction_bits), field - 1 + format.min_quantum};
}

template <class Bits>
constexpr Bits encode_interchange(const Unpacked& v, BinaryFormat format) {
  const int fraction_bits = format.precision - 1;
  const Bits sign = static_cast<Bits>(v.negative ? 1 : 0) << (8 * sizeof(Bits) - 1);
  const Bits infinite = static_cast<Bits>(2 * format.max_exponent + 1) << fraction_bits;
  if (v.kind == Kind::nan) return sign | infinite | (Bits{1} << (fraction_bits - 1));
  if (v.kind == Kind::infinite) return sign | infinite;
  if (v.kind == Kind::zero) return sign;
  const Rounded r = round_to(v.significand, v.exponent, false, format);
  if (r.overflow) return sign | infinite;
  // A normal significand's integer bit carries into the exponent field.
  return sign | ((static_cast<Bits>(r.quantum - format.min_quantum) << fraction_bits) + static_cast<Bits>(r.significand));
}

}  // namespace extended_detail

// The x87 80-bit extended format in software: sign, 15-bit biased exponent and
// 64-bit significand with explicit integer bit, stored as the hardware stores
// it. Every operation rounds once to nearest, ties to even, with subnormals,
// infinities, NaN and signed zeros as IEEE 754 gives them. It converts
// implicitly and exactly from integers, float and double, so that expressions
// mixing it with constants read as they do with long double, and explicitly,
// with one rounding, to float and double.
class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0
  template <std::integral I>
    requires(sizeof(I) <= sizeof(std::uint64_t))
  constexpr SoftExtended(I value);  // NOLINT: exact, as for long double
  constexpr SoftExtended(float value);   // NOLINT: exact
  constexpr SoftExtended(double value);  // NOLINT: exact
  explicit constexpr operator float() const;
  explicit constexpr operator double() const;

  // The stored bits, for tests: a canonical encoding of the x87 format.
  static constexpr SoftExtended from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
    SoftExtended x;
    x.sign_exponent_ = sign_exponent;
    x.significand_ = significand;
    return x;
  }
  constexpr std::uint16_t sign_exponent() const { return sign_exponent_; }
  constexpr std::uint64_t significand() const { return significand_; }

  constexpr SoftExtended& operator+=(SoftExtended other);
  constexpr SoftExtended& operator-=(SoftExtended other);
  constexpr SoftExtended& operator*=(SoftExtended other);
  constexpr SoftExtended& operator/=(SoftExtended other);

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

namespace extended_detail {

inline constexpr int kExponentField = 0x7FFF;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

constexpr std::uint16_t sign_of(bool negative) { return negative ? kSignBit : 0; }
constexpr SoftExtended zero(bool negative) { return SoftExtended::from_bits(sign_of(negative), 0); }
constexpr SoftExtended infinity(bool negative) {
  return SoftExtended::from_bits(sign_of(negative) | kExponentField, kIntegerBit);
}
// The NaN an invalid operation gives on the x87 (the "real indefinite").
constexpr SoftExtended default_nan() { return SoftExtended::from_bits(kSignBit | kExponentField, kIntegerBit | kQuietBit); }

constexpr Unpacked unpack(SoftExtended x) {
  const bool negative = (x.sign_exponent() & kSignBit) != 0;
  const int field = x.sign_exponent() & kExponentField;
  const std::uint64_t sig = x.significand();
  if (field == kExponentField) return {(sig << 1) == 0 ? Kind::infinite : Kind::nan, negative, 0, 0};
  if (field == 0 && sig == 0) return {Kind::zero, negative, 0, 0};
  // Subnormals (field 0) share the scale of the least normal exponent.
  return {Kind::finite, negative, sig, std::max(field, 1) - 1 + kExtendedFormat.min_quantum};
}

// The rounded extended value of (sig + f) * 2^exponent with sign.
constexpr SoftExtended round_extended(bool negative, U128 sig, int exponent, bool sticky) {
  const Rounded r = round_to(sig, exponent, sticky, kExtendedFormat);
  if (r.overflow) return infinity(negative);
  // The explicit integer bit tells a normal result from a subnormal one.
  const int field = (r.significand & kIntegerBit) != 0 ? r.quantum - kExtendedFormat.min_quantum + 1 : 0;
  return SoftExtended::from_bits(static_cast<std::uint16_t>(sign_of(negative) | field), r.significand);
}

constexpr SoftExtended from_unpacked(const Unpacked& v) {
  switch (v.kind) {
    case Kind::zero: return zero(v.negative);
    case Kind::infinite: return infinity(v.negative);
    case Kind::nan: return SoftExtended::from_bits(sign_of(v.negative) | kExponentField, kIntegerBit | kQuietBit);
    case Kind::finite: break;
  }
  return round_extended(v.negative, v.significand, v.exponent, false);
}

// A NaN operand passes through, made quiet.
constexpr SoftExtended propagate_nan(SoftExtended a, SoftExtended b) {
  const SoftExtended nan = unpack(a).kind == Kind::nan ? a : b;
  return SoftExtended::from_bits(nan.sign_exponent(), nan.significand() | kQuietBit);
}

constexpr SoftExtended add(SoftExtended x, SoftExtended y) {
  Unpacked a = unpack(x);
  Unpacked b = unpack(y);
  if (a.kind == Kind::nan || b.kind == Kind::nan) return propagate_nan(x, y);
  if (a.kind == Kind::infinite) return b.kind == Kind::infinite && a.negative != b.negative ? default_nan() : x;
  if (b.kind == Kind::infinite) return y;
  if (a.kind == Kind::zero) return b.kind == Kind::zero ? zero(a.negative && b.negative) : y;
  if (b.kind == Kind::zero) return x;
  if (a.exponent < b.exponent) std::swap(a, b);
  // Both significands get 62 guard bits; what the alignment shifts out of the
  // smaller one survives as the sticky flag.
  constexpr int kGuard = 62;
  const int distance = a.exponent - b.exponent;
  U128 big = U128{a.significand} << kGuard;
  U128 small = U128{b.significand} << kGuard;
  bool sticky = false;
  if (distance >= 128) {
    small = 0;
    sticky = true;
  } else if (distance > 0) {
    sticky = (small & ((U128{1} << distance) - 1)) != 0;
    small >>= distance;
  }
  const int exponent = a.exponent - kGuard;
  if (a.negative == b.negative) return round_extended(a.negative, big + small, exponent, sticky);
  bool negative = a.negative;
  if (big < small) {  // only when aligned without loss
    std::swap(big, small);
    negative = b.negative;
  }
  // With bits shifted out, the true difference lies strictly between
  // big - small - 1 and big - small; it keeps more than 64 bits then.
  const U128 difference = big - small - (sticky ? 1 : 0);
  if (difference == 0) return zero(false);  // exact cancellation gives +0
  return round_extended(negative, difference, exponent, sticky);
}

constexpr SoftExtended multiply(SoftExtended x, SoftExtended y) {
  const Unpacked a = unpack(x);
  const Unpacked b = unpack(y);
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::nan || b.kind == Kind::nan) return propagate_nan(x, y);
  if (a.kind == Kind::infinite || b.kind == Kind::infinite) {
    return a.kind == Kind::zero || b.kind == Kind::zero ? default_nan() : infinity(negative);
  }
  if (a.kind == Kind::zero || b.kind == Kind::zero) return zero(negative);
  return round_extended(negative, U128{a.significand} * b.significand, a.exponent + b.exponent, false);
}

constexpr SoftExtended divide(SoftExtended x, SoftExtended y) {
  Unpacked a = unpack(x);
  Unpacked b = unpack(y);
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::nan || b.kind == Kind::nan) return propagate_nan(x, y);
  if (a.kind == Kind::infinite) return b.kind == Kind::infinite ? default_nan() : infinity(negative);
  if (b.kind == Kind::infinite) return zero(negative);
  if (b.kind == Kind::zero) return a.kind == Kind::zero ? default_nan() : infinity(negative);
  if (a.kind == Kind::zero) return zero(negative);
  // With both significands in [2^63, 2^64), two steps of long division give a
  // quotient of 66 or 67 bits; the remainder decides the sticky flag.
  for (Unpacked* v : {&a, &b}) {
    const int shift = std::countl_zero(v->significand);
    v->significand <<= shift;
    v->exponent -= shift;
  }
  const U128 numerator = U128{a.significand} << 64;
  const U128 first_remainder = (numerator % b.significand) << 2;
  const U128 quotient = ((numerator / b.significand) << 2) | (first_remainder / b.significand);
  const bool sticky = first_remainder % b.significand != 0;
  return round_extended(negative, quotient, a.exponent - b.exponent - 66, sticky);
}

constexpr std::partial_ordering compare(SoftExtended x, SoftExtended y) {
  const Unpacked a = unpack(x);
  const Unpacked b = unpack(y);
  if (a.kind == Kind::nan || b.kind == Kind::nan) return std::partial_ordering::unordered;
  if (a.kind == Kind::zero && b.kind == Kind::zero) return std::partial_ordering::equivalent;
  if (a.negative != b.negative) return a.negative ? std::partial_ordering::less : std::partial_ordering::greater;
  // Canonical encodings order like their magnitudes.
  const auto magnitude = [](SoftExtended v) {
    return (U128{static_cast<std::uint16_t>(v.sign_exponent() & kExponentField)} << 64) | v.significand();
  };
  const std::partial_ordering order = magnitude(x) <=> magnitude(y);
  return a.negative ? 0 <=> order : order;
}

template <class Bits>
constexpr Bits to_interchange(SoftExtended x, BinaryFormat format) {
  return encode_interchange<Bits>(unpack(x), format);
}

}  // namespace extended_detail

template <std::integral I>
  requires(sizeof(I) <= sizeof(std::uint64_t))
constexpr SoftExtended::SoftExtended(I value) {
  const bool negative = value < 0;
  // The magnitude in unsigned arithmetic, so that the most negative value works.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  *this = magnitude == 0 ? extended_detail::zero(false) : extended_detail::round_extended(negative, magnitude, 0, false);
}

constexpr SoftExtended::SoftExtended(float value)
    : SoftExtended(extended_detail::from_unpacked(
          extended_detail::unpack_interchange(bit_cast<std::uint32_t>(value), extended_detail::kFloatFormat))) {}

constexpr SoftExtended::SoftExtended(double value)
    : SoftExtended(extended_detail::from_unpacked(
          extended_detail::unpack_interchange(bit_cast<std::uint64_t>(value), extended_detail::kDoubleFormat))) {}

constexpr SoftExtended::operator float() const {
  return bit_cast<float>(extended_detail::to_interchange<std::uint32_t>(*this, extended_detail::kFloatFormat));
}

constexpr SoftExtended::operator double() const {
  return bit_cast<double>(extended_detail::to_interchange<std::uint64_t>(*this, extended_detail::kDoubleFormat));
}

constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return extended_detail::add(a, b); }
constexpr SoftExtended operator-(SoftExtended a) {
  return SoftExtended::from_bits(a.sign_exponent() ^ extended_detail::kSignBit, a.significand());
}
constexpr SoftExtended operator+(SoftExtended a) { return a; }
// a - b is a + (-b) in IEEE arithmetic, signed zeros included.
constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return extended_detail::add(a, -b); }
constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return extended_detail::multiply(a, b); }
constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return extended_detail::divide(a, b); }

constexpr bool operator==(SoftExtended a, SoftExtended b) { return extended_detail::compare(a, b) == 0; }
constexpr bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
constexpr bool operator<(SoftExtended a, SoftExtended b) { return extended_detail::compare(a, b) < 0; }
constexpr bool operator<=(SoftExtended a, SoftExtended b) { return extended_detail::compare(a, b) <= 0; }
constexpr bool operator>(SoftExtended a, SoftExtended b) { return extended_detail::compare(a, b) > 0; }
constexpr bool operator>=(SoftExtended a, SoftExtended b) { return extended_detail::compare(a, b) >= 0; }

constexpr SoftExtended& SoftExtended::operator+=(SoftExtended other) { return *this = *this + other; }
constexpr SoftExtended& SoftExtended::operator-=(SoftExtended other) { return *this = *this - other; }
constexpr SoftExtended& SoftExtended::operator*=(SoftExtended other) { return *this = *this * other; }
constexpr SoftExtended& SoftExtended::operator/=(SoftExtended other) { return *this = *this / other; }

#ifdef AUTOCORRECCION_SOFT_EXTENDED
inline constexpr bool kForceSoftExtended = true;
#else
inline constexpr bool kForceSoftExtended = false;
#endif

// The format formulas are evaluated in: the hardware's where it has it, unless
// the build forces the software one (to test it on such a machine).
using Extended = std::conditional_t<kLongDoubleIsX87Extended && !kForceSoftExtended, long double, SoftExtended>;
