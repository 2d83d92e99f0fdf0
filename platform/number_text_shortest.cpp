// The shortest decimal that reads back to a binary value. The ends of the
// value's rounding interval are scaled exactly to integers of about three
// digits more than the interval is wide, and digits are taken off while a
// shorter string still falls inside (by 128-bit arithmetic, for every float
// the circuits produce and doubles of ordinary size); elsewhere, exact
// big-integer arithmetic generates the digits one by one until one falls
// inside.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/big_integer.h"
#include "platform/bit_cast.h"
#include "platform/number_text.h"

namespace {

// The value v = r / s and the distances from v to the ends of its rounding
// interval, m_plus / s above and m_minus / s below, all scaled by the same
// powers of two and ten. With an even significand the ends read back to v
// (a tie goes to the even one), so they belong to the interval.
struct Scaled {
  BigInteger r, s, m_plus, m_minus;
  bool ends_inside;
};

Scaled scaled(std::uint64_t significand, int exponent, int precision, int min_exponent) {
  // Just above a power of two the values below are twice as close together,
  // except where the subnormals keep the same spacing.
  const bool closer_below = significand == std::uint64_t{1} << (precision - 1) && exponent > min_exponent;
  const int up = exponent > 0 ? exponent : 0;
  const int down = exponent < 0 ? -exponent : 0;
  const int below = closer_below ? 1 : 0;
  Scaled v{BigInteger(significand), BigInteger(1), BigInteger(1), BigInteger(1), (significand & 1) == 0};
  v.r.shift_left(up + 1 + below);
  v.s.shift_left(down + 1 + below);
  v.m_plus.shift_left(up + below);
  v.m_minus.shift_left(up);
  return v;
}

void multiply_by_power_of_ten(BigInteger& x, int exponent) {
  x.multiply_by_power_of_five(exponent);
  x.shift_left(exponent);
}

// Whether r + m reaches s: passes it, or meets it where the ends are inside.
bool reaches(const BigInteger& r, const BigInteger& m, const BigInteger& s, bool ends_inside) {
  if (compare(m, s) > 0) return true;
  BigInteger rest = s;
  rest.subtract(m);
  const int order = compare(r, rest);
  return ends_inside ? order >= 0 : order > 0;
}

bool below_low_end(const BigInteger& r, const BigInteger& m_minus, bool ends_inside) {
  const int order = compare(r, m_minus);
  return ends_inside ? order <= 0 : order < 0;
}

// The smallest point with the interval's upper end below 10^point, from an
// estimate that is never above it.
int place_point(Scaled& v, std::uint64_t significand, int exponent) {
  constexpr double kLog10Of2 = 0.30102999566398119521;
  const int top_bit = exponent + 63 - std::countl_zero(significand);
  int point = static_cast<int>(std::floor(top_bit * kLog10Of2));
  if (point >= 0) {
    multiply_by_power_of_ten(v.s, point);
  } else {
    for (BigInteger* x : {&v.r, &v.m_plus, &v.m_minus}) multiply_by_power_of_ten(*x, -point);
  }
  while (reaches(v.r, v.m_plus, v.s, v.ends_inside)) {
    v.s.multiply(10);
    ++point;
  }
  return point;
}

// r / s for r < 10 s, by subtraction; r keeps the remainder.
int next_digit(BigInteger& r, const BigInteger& s) {
  int digit = 0;
  while (compare(r, s) >= 0) {
    r.subtract(s);
    ++digit;
  }
  return digit;
}

}  // namespace

namespace {

DecimalDigits digits_by_big_integers(std::uint64_t significand, int exponent, int precision, int min_exponent) {
  Scaled v = scaled(significand, exponent, precision, min_exponent);
  DecimalDigits out{};
  out.point = place_point(v, significand, exponent);
  for (;;) {
    for (BigInteger* x : {&v.r, &v.m_plus, &v.m_minus}) x->multiply(10);
    int digit = next_digit(v.r, v.s);
    const bool low = below_low_end(v.r, v.m_minus, v.ends_inside);
    const bool high = reaches(v.r, v.m_plus, v.s, v.ends_inside);
    if (low && high) {
      // Both digit strings read back: the nearer, or the even one at a tie.
      BigInteger twice = v.r;
      twice.shift_left(1);
      const int order = compare(twice, v.s);
      if (order > 0 || (order == 0 && digit % 2 != 0)) ++digit;
    } else if (high) {
      ++digit;
    }
    out.digits[out.count++] = static_cast<char>('0' + digit);
    if (low || high) break;
  }
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  return out;
}

using U128 = unsigned __int128;

int bit_length(U128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// floor(e log10 2) for |e| <= 1650, without floating point: the product
// for e >= 0 is exact over that range, and e log10 2 is never an integer
// for e other than 0.
int floor_log10_of_power_of_two(int e) { return e >= 0 ? (e * 78913) >> 18 : -((-e * 78913) >> 18) - 1; }

// Powers of five while they fit in 128 bits.
struct PowersOfFive {
  U128 value[56];
  int bits[56];
};
constexpr PowersOfFive kFive = [] {
  PowersOfFive p{};
  U128 v = 1;
  for (int i = 0; i < 56; ++i, v *= 5) {
    p.value[i] = v;
    int bits = 0;
    for (U128 rest = v; rest != 0; rest >>= 1) ++bits;
    p.bits[i] = bits;
  }
  return p;
}();

// floor(x * 2^binary * 10^decimal) and whether it is exact.
struct Floor {
  std::uint64_t value;
  // cppcheck-suppress unusedStructMember
  bool exact;
};

// The floors of three values at one scale, the steps shared; false where
// 128 bits do not hold every step. x[2] is the largest.
bool scaled_floors(const std::uint64_t (&x)[3], int binary, int decimal, Floor (&out)[3]) {
  const int fives = decimal >= 0 ? decimal : -decimal;
  if (fives >= 56) return false;
  U128 n[3] = {x[0], x[1], x[2]};
  bool exact[3] = {true, true, true};
  binary += decimal;  // 10^d = 5^d 2^d: the twos join the binary exponent
  if (decimal >= 0) {
    if (bit_length(n[2]) + kFive.bits[fives] > 128) return false;
    // One multiplication of 64 by 64 bits where the power fits in 64.
    const U128 five = kFive.value[fives];
    for (int i = 0; i < 3; ++i) n[i] = kFive.bits[fives] <= 64 ? n[i] * static_cast<std::uint64_t>(five) : n[i] * five;
  } else {
    if (binary > 0) {
      if (bit_length(n[2]) + binary > 127) return false;
      for (int i = 0; i < 3; ++i) n[i] <<= binary;
      binary = 0;
    }
    const U128 five = kFive.value[fives];
    for (int i = 0; i < 3; ++i) {
      exact[i] = n[i] % five == 0;
      n[i] /= five;
    }
  }
  if (binary >= 0) {
    if (bit_length(n[2]) + binary > 64) return false;
    for (int i = 0; i < 3; ++i) out[i] = {static_cast<std::uint64_t>(n[i] << binary), exact[i]};
    return true;
  }
  const int shift = -binary;
  if (shift >= 128 || bit_length(n[2] >> shift) > 64) return false;
  for (int i = 0; i < 3; ++i) {
    out[i] = {static_cast<std::uint64_t>(n[i] >> shift), exact[i] && (n[i] & ((U128{1} << shift) - 1)) == 0};
  }
  return true;
}

constexpr std::uint64_t kPowerOfTen[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000,
                                         10000000000000000000u};

// The digits of output x 10^point_shift, its trailing zeros taken off.
DecimalDigits digits_of(std::uint64_t output, int point_shift) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (output >= 10 && output % 10 == 0) {
    output /= 10;
    ++point_shift;
  }
  int count = 1;
  while (count < 20 && output >= kPowerOfTen[count]) ++count;
  DecimalDigits out;
  out.count = count;
  out.point = count + point_shift;
  // The digits from the last, two at a time.
  char* p = out.digits + count;
  for (; output >= 100; output /= 100) {
    const auto pair = static_cast<std::size_t>(output % 100) * 2;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  if (output >= 10) {
    const auto pair = static_cast<std::size_t>(output) * 2;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  } else {
    *--p = static_cast<char>('0' + output);
  }
  return out;
}

// The interval's ends and the value, times 4 so that they are integers
// times 2^(exponent - 2), are scaled by 10^decimal, which puts a few hundred
// units across the interval: then digits come off while the interval keeps
// a shorter string, and the last string is rounded as the value rounds.
std::optional<DecimalDigits> digits_by_128_bits(std::uint64_t significand, int exponent, int precision, int min_exponent) {
  if (precision > 53) return std::nullopt;  // the scaled value must stay within 64 bits
  const bool closer_below = significand == std::uint64_t{1} << (precision - 1) && exponent > min_exponent;
  const bool ends_inside = (significand & 1) == 0;
  const int decimal = 2 - floor_log10_of_power_of_two(exponent);
  const int binary = exponent - 2;
  const std::uint64_t ends[3] = {4 * significand - (closer_below ? 1 : 2), 4 * significand, 4 * significand + 2};
  Floor low_value_high[3];
  if (!scaled_floors(ends, binary, decimal, low_value_high)) return std::nullopt;
  const auto& [low, v, high] = low_value_high;
  std::uint64_t vr = v.value;
  std::uint64_t vp = high.value - (high.exact && !ends_inside ? 1 : 0);
  std::uint64_t vm = low.value;
  bool vm_exact = low.exact;
  bool vr_exact = v.exact;
  int removed = 0;
  if (!vm_exact && !vr_exact) {
    // Neither the value nor the low end falls on a digit at this scale, so
    // no removed part is exactly half a unit and no end is reached exactly:
    // digits come off two at a time while they can, then one.
    bool up = false;
    for (; vp / 100 > vm / 100; removed += 2) {
      up = vr % 100 >= 50;
      vr /= 100;
      vp /= 100;
      vm /= 100;
    }
    for (; vp / 10 > vm / 10; ++removed) {
      up = vr % 10 >= 5;
      vr /= 10;
      vp /= 10;
      vm /= 10;
    }
    return digits_of(vr + (vr == vm || up ? 1 : 0), -decimal + removed);
  }
  int last_removed = 0;
  const auto take_off_one = [&] {
    vr_exact = vr_exact && last_removed == 0;
    last_removed = static_cast<int>(vr % 10);
    vr /= 10;
    vp /= 10;
    vm /= 10;
    ++removed;
  };
  while (vp / 10 > vm / 10) {
    vm_exact = vm_exact && vm % 10 == 0;
    take_off_one();
  }
  if (vm_exact && ends_inside) {
    while (vm % 10 == 0 && vm != 0) take_off_one();  // the low end itself reads back
  }
  if (vr_exact && last_removed == 5 && vr % 2 == 0) last_removed = 4;  // a tie: to the even digit
  const bool vr_outside = vr == vm && !(vm_exact && ends_inside);
  const std::uint64_t output = vr + (vr_outside || last_removed >= 5 ? 1 : 0);
  return digits_of(output, -decimal + removed);
}

// A float's shortest digits with 64-bit arithmetic alone: the same
// interval and the same taking off of digits as above, with each end scaled
// by one multiplication by a power of five (or its inverse) kept to 64 bits,
// which is exact enough for every float.
constexpr int kInverseBits = 59;  // the inverse powers of five, less one bit
constexpr int kPowerBits = 61;    // the powers of five

// The bits of 5^e: floor(e log2 5) + 1, 1 for e = 0.
constexpr int power_of_five_bits(int e) { return static_cast<int>((static_cast<std::uint32_t>(e) * 1217359) >> 19) + 1; }
// floor(e log10 5), for 0 <= e <= 2620.
constexpr int floor_log10_of_power_of_five(int e) { return static_cast<int>((static_cast<std::uint32_t>(e) * 732923) >> 20); }

struct FloatScales {
  std::uint64_t inverse[31];  // ceil(2^(bits(5^q) - 1 + 59) / 5^q)
  std::uint64_t power[47];    // 5^i to its top 61 bits
};
constexpr FloatScales kFloatScales = [] {
  FloatScales t{};
  U128 five = 1;
  for (int i = 0; i < 47; ++i, five *= 5) {
    const int bits = power_of_five_bits(i);
    t.power[i] = static_cast<std::uint64_t>(bits <= kPowerBits ? five << (kPowerBits - bits) : five >> (bits - kPowerBits));
    if (i < 31) {
      const int shift = bits - 1 + kInverseBits;
      // 2^128 / 5^i is 2^128 - 1 over it, floored: no power of five divides 2^128.
      const U128 quotient = shift == 128 ? ~U128{0} / five : (U128{1} << shift) / five;
      t.inverse[i] = static_cast<std::uint64_t>(quotient) + 1;
    }
  }
  return t;
}();

// (m * factor) >> shift, for m < 2^32 and shift >= 32.
std::uint32_t multiply_shift(std::uint32_t m, std::uint64_t factor, int shift) {
  const std::uint64_t low = std::uint64_t{m} * static_cast<std::uint32_t>(factor);
  const std::uint64_t high = std::uint64_t{m} * static_cast<std::uint32_t>(factor >> 32);
  return static_cast<std::uint32_t>(((low >> 32) + high) >> (shift - 32));
}

bool multiple_of_power_of_five(std::uint32_t value, int p) {
  int count = 0;
  for (; value % 5 == 0 && count < p; value /= 5) ++count;
  return count >= p;
}

// A float's shortest decimal as output x 10^exponent.
struct FloatDecimal {
  std::uint32_t output;
  int exponent;
};

FloatDecimal float_digits(std::uint32_t fraction, int field) {
  const int e2 = (field == 0 ? 1 : field) - 127 - 23 - 2;
  const std::uint32_t m2 = field == 0 ? fraction : fraction | (1u << 23);
  const bool ends_inside = (m2 & 1) == 0;
  const std::uint32_t mv = 4 * m2;
  const std::uint32_t mp = 4 * m2 + 2;
  // Just above a power of two the values below are twice as close together.
  const std::uint32_t closer_below = fraction == 0 && field > 1 ? 0 : 1;
  const std::uint32_t mm = 4 * m2 - 1 - closer_below;
  std::uint32_t vr = 0, vp = 0, vm = 0;
  int e10 = 0;
  bool vm_exact = false, vr_exact = false;
  int last_removed = 0;
  if (e2 >= 0) {
    const int q = floor_log10_of_power_of_two(e2);
    e10 = q;
    const int shift = -e2 + q + kInverseBits + power_of_five_bits(q) - 1;
    const std::uint64_t factor = kFloatScales.inverse[q];
    vr = multiply_shift(mv, factor, shift);
    vp = multiply_shift(mp, factor, shift);
    vm = multiply_shift(mm, factor, shift);
    if (q != 0 && (vp - 1) / 10 <= vm / 10) {
      const int l = kInverseBits + power_of_five_bits(q - 1) - 1;
      last_removed = static_cast<int>(multiply_shift(mv, kFloatScales.inverse[q - 1], -e2 + q - 1 + l) % 10);
    }
    if (q <= 9) {
      if (mv % 5 == 0) {
        vr_exact = multiple_of_power_of_five(mv, q);
      } else if (ends_inside) {
        vm_exact = multiple_of_power_of_five(mm, q);
      } else {
        vp -= multiple_of_power_of_five(mp, q) ? 1 : 0;
      }
    }
  } else {
    const int q = floor_log10_of_power_of_five(-e2);
    e10 = q + e2;
    const int i = -e2 - q;
    const int shift = q - (power_of_five_bits(i) - kPowerBits);
    const std::uint64_t factor = kFloatScales.power[i];
    vr = multiply_shift(mv, factor, shift);
    vp = multiply_shift(mp, factor, shift);
    vm = multiply_shift(mm, factor, shift);
    if (q != 0 && (vp - 1) / 10 <= vm / 10) {
      const int j = q - 1 - (power_of_five_bits(i + 1) - kPowerBits);
      last_removed = static_cast<int>(multiply_shift(mv, kFloatScales.power[i + 1], j) % 10);
    }
    if (q <= 1) {
      vr_exact = true;
      if (ends_inside) {
        vm_exact = closer_below == 1;
      } else {
        --vp;
      }
    } else if (q < 31) {
      vr_exact = (mv & ((1u << (q - 1)) - 1)) == 0;
    }
  }
  int removed = 0;
  std::uint32_t output = 0;
  if (vm_exact || vr_exact) {
    while (vp / 10 > vm / 10) {
      vm_exact = vm_exact && vm % 10 == 0;
      vr_exact = vr_exact && last_removed == 0;
      last_removed = static_cast<int>(vr % 10);
      vr /= 10;
      vp /= 10;
      vm /= 10;
      ++removed;
    }
    if (vm_exact) {
      while (vm % 10 == 0) {  // the low end itself reads back
        vr_exact = vr_exact && last_removed == 0;
        last_removed = static_cast<int>(vr % 10);
        vr /= 10;
        vm /= 10;
        ++removed;
      }
    }
    if (vr_exact && last_removed == 5 && vr % 2 == 0) last_removed = 4;  // a tie: to the even digit
    output = vr + ((vr == vm && (!ends_inside || !vm_exact)) || last_removed >= 5 ? 1 : 0);
  } else {
    while (vp / 10 > vm / 10) {
      last_removed = static_cast<int>(vr % 10);
      vr /= 10;
      vp /= 10;
      vm /= 10;
      ++removed;
    }
    output = vr + (vr == vm || last_removed >= 5 ? 1 : 0);
  }
  return {output, e10 + removed};
}

}  // namespace

DecimalDigits shortest_digits(std::uint64_t significand, int exponent, int precision, int min_exponent) {
  if (const auto fast = digits_by_128_bits(significand, exponent, precision, min_exponent)) return *fast;
  return digits_by_big_integers(significand, exponent, precision, min_exponent);
}

DecimalDigits shortest_digits(float magnitude) {
  const auto bits = bit_cast<std::uint32_t>(magnitude);
  const FloatDecimal d = float_digits(bits & ((1u << 23) - 1), static_cast<int>(bits >> 23));
  return digits_of(d.output, d.exponent);
}

DecimalDigits shortest_digits(double magnitude) {
  const auto bits = bit_cast<std::uint64_t>(magnitude);
  const auto field = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0) return shortest_digits(fraction, -1074, 53, -1074);
  return shortest_digits(fraction | (std::uint64_t{1} << 52), field - 1075, 53, -1074);
}

namespace {

// More zeros than this between the point and the digits make an exponent.
constexpr int kMostPlainZeros = 6;

template <class Real>
void append_shortest_of(std::string& out, Real v) {
  if (std::isnan(v)) {
    out += "NaN";
  } else if (std::isinf(v)) {
    out += v < 0 ? "-Inf" : "Inf";
  } else if (v == 0) {
    out += std::signbit(v) ? "-0" : "0";
  } else {
    append_decimal(out, std::signbit(v), shortest_digits(std::fabs(v)));
  }
}

}  // namespace

// Written into a buffer and appended once: the longest, 24 digits with six
// zeros before them, or an exponent, takes under 40 characters.
void append_decimal(std::string& out, bool negative, const DecimalDigits& d) {
  char buffer[48];
  char* p = buffer;
  if (negative) *p++ = '-';
  const auto count = static_cast<std::size_t>(d.count);
  const int leading_zeros = -d.point;
  const int trailing_zeros = d.point - d.count;
  if (leading_zeros > kMostPlainZeros || trailing_zeros > kMostPlainZeros) {
    *p++ = d.digits[0];
    if (count > 1) {
      *p++ = '.';
      std::memcpy(p, d.digits + 1, count - 1);
      p += count - 1;
    }
    const int exponent = d.point - 1;
    *p++ = 'e';
    *p++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
    *p++ = static_cast<char>('0' + magnitude / 10 % 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
  } else if (d.point <= 0) {
    *p++ = '0';
    *p++ = '.';
    std::memset(p, '0', static_cast<std::size_t>(leading_zeros));
    p += leading_zeros;
    std::memcpy(p, d.digits, count);
    p += count;
  } else if (d.point < d.count) {
    const auto point = static_cast<std::size_t>(d.point);
    std::memcpy(p, d.digits, point);
    p += point;
    *p++ = '.';
    std::memcpy(p, d.digits + point, count - point);
    p += count - point;
  } else {
    std::memcpy(p, d.digits, count);
    p += count;
    std::memset(p, '0', static_cast<std::size_t>(trailing_zeros));
    p += trailing_zeros;
  }
  out.append(buffer, p);
}

namespace {

// The digits of v, `count` of them, written to end at `end`, zeros first
// where v has fewer.
void write_digits(char* end, std::uint32_t v, int count) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (; count >= 2; count -= 2, v /= 100) {
    const auto pair = static_cast<std::size_t>(v % 100) * 2;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  if (count == 1) *--end = static_cast<char>('0' + v % 10);
}

// A float's shortest decimal written plainly, straight from its digits:
// the text append_decimal writes of them, where it needs no exponent.
bool append_plain_float(std::string& out, bool negative, FloatDecimal d) {
  while (d.output % 10 == 0) {
    d.output /= 10;
    ++d.exponent;
  }
  int count = 1;
  while (count < 10 && d.output >= kPowerOfTen[count]) ++count;
  const int point = count + d.exponent;
  if (point < -kMostPlainZeros || point - count > kMostPlainZeros) return false;
  char buffer[32];
  char* p = buffer;
  if (negative) *p++ = '-';
  if (point <= 0) {
    *p++ = '0';
    *p++ = '.';
    std::memset(p, '0', static_cast<std::size_t>(-point));
    p += -point + count;
    write_digits(p, d.output, count);
  } else if (point < count) {
    const auto places = static_cast<std::size_t>(count - point);
    p += count + 1;
    write_digits(p, static_cast<std::uint32_t>(d.output % kPowerOfTen[places]), static_cast<int>(places));
    p[-static_cast<std::ptrdiff_t>(places) - 1] = '.';
    write_digits(p - places - 1, static_cast<std::uint32_t>(d.output / kPowerOfTen[places]), point);
  } else {
    p += count;
    write_digits(p, d.output, count);
    std::memset(p, '0', static_cast<std::size_t>(point - count));
    p += point - count;
  }
  out.append(buffer, p);
  return true;
}

}  // namespace

// A float whose value is an integer below 2^24 is its own digits: any
// shorter decimal lies a unit or more away, where floats are at most one
// apart; below 10^7 they are plain (10^7 itself takes an exponent).
void append_shortest(std::string& out, float v) {
  const auto bits = bit_cast<std::uint32_t>(v);
  const auto field = static_cast<int>((bits >> 23) & 0xFF);
  const bool negative = (bits >> 31) != 0;
  if (field == 0xFF || (bits << 1) == 0) {
    append_shortest_of(out, v);
    return;
  }
  const float magnitude = negative ? -v : v;
  if (magnitude < 10000000.0f && magnitude == static_cast<float>(static_cast<std::int32_t>(magnitude))) {
    if (negative) out += '-';
    append_int(out, static_cast<std::int32_t>(magnitude));
    return;
  }
  const FloatDecimal d = float_digits(bits & ((1u << 23) - 1), field);
  if (!append_plain_float(out, negative, d)) append_decimal(out, negative, digits_of(d.output, d.exponent));
}
void append_shortest(std::string& out, double v) { append_shortest_of(out, v); }

// Every zero written, however many: the digits with the point where it
// falls.
void append_plain_shortest(std::string& out, float v) {
  if (!std::isfinite(v) || v == 0) {
    append_shortest(out, v);
    return;
  }
  if (std::signbit(v)) out += '-';
  const DecimalDigits d = shortest_digits(std::fabs(v));
  const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
  if (d.point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.point), '0');
    out += digits;
  } else if (d.point < d.count) {
    out += digits.substr(0, static_cast<std::size_t>(d.point));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(d.point));
  } else {
    out += digits;
    out.append(static_cast<std::size_t>(d.point - d.count), '0');
  }
}
