// Exact fixed-point text, free of locale and of the C library's
// "-0.000000" and "inf": by 128-bit integer arithmetic for the values
// circuits produce, by big-integer arithmetic for the rest.
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/big_integer.h"
#include "platform/bit_cast.h"

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr int kMostIntegerDecimals = 6;
constexpr int kMostDecimals = 9;
// Below this magnitude, |v| * 10^6 stays below 2^64 and the exact product of
// the significand and a power of ten fits in 128 bits.
constexpr double kIntegerLimit = 1e12;

// A finite magnitude as significand * 2^exponent.
struct BinaryValue {
  std::uint64_t significand;
  int exponent;
};

BinaryValue binary_value(double magnitude) {
  const auto bits = bit_cast<std::uint64_t>(magnitude);
  const auto biased_exponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased_exponent == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased_exponent - 1075};
}

// The exact value of `magnitude` (finite, below kIntegerLimit) times
// 10^decimals, rounded to nearest with ties to even.
std::uint64_t scaled_and_rounded(double magnitude, int decimals) {
  const BinaryValue value = binary_value(magnitude);
  const std::uint64_t significand = value.significand;
  const int exponent = value.exponent;
  using Wide = unsigned __int128;
  const Wide scaled = Wide{significand} * kPowersOfTen[decimals];
  if (exponent >= 0) return static_cast<std::uint64_t>(scaled << exponent);
  const int shift = -exponent;
  if (shift > 100) return 0;  // scaled < 2^73 is less than half of 2^shift
  auto whole = static_cast<std::uint64_t>(scaled >> shift);
  const Wide rest = scaled & ((Wide{1} << shift) - 1);
  const Wide half = Wide{1} << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  return whole;
}

// `scaled` units of 10^-decimals as fixed-point text; the minus sign only
// when some digit is not zero.
void append_scaled(std::string& out, bool negative, std::uint64_t scaled, int decimals) {
  char buffer[32];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  const bool signed_text = negative && scaled != 0;
  for (int i = 0; i < decimals; ++i, scaled /= 10) *--p = static_cast<char>('0' + scaled % 10);
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  } while (scaled != 0);
  if (signed_text) *--p = '-';
  out.append(p, end);
}

// Any finite magnitude and decimal count: the same rounding on a big
// integer, significand * 10^decimals shifted by the binary exponent, then
// its digits nine at a time.
void append_big(std::string& out, bool negative, double magnitude, int decimals) {
  const BinaryValue value = binary_value(magnitude);
  const int exponent = value.exponent;
  BigInteger scaled(value.significand);
  for (int i = 0; i < decimals; ++i) scaled.multiply(10);
  if (exponent >= 0) {
    scaled.shift_left(exponent);
  } else {
    const int shift = -exponent;
    const bool half = scaled.bit(shift - 1);
    const bool above_half = half && scaled.any_bit_below(shift - 1);
    scaled.shift_right(shift);
    if (above_half || (half && scaled.bit(0))) scaled.add(1);
  }
  const bool signed_text = negative && !scaled.is_zero();
  // 1024 + 53 bits and nine decimals make at most 334 digits, in 38 groups;
  // a group of zeros on top gives every value an integer digit.
  std::uint32_t groups[40];
  int count = 0;
  do {
    groups[count++] = scaled.divide(1000000000);
  } while (!scaled.is_zero());
  groups[count++] = 0;
  char digits[40 * 9] = {};
  int length = 0;
  for (int g = count; g-- > 0;) {
    for (int place = 8; place >= 0; --place, groups[g] /= 10) digits[length + place] = static_cast<char>('0' + groups[g] % 10);
    length += 9;
  }
  // One integer digit at least before the point, and no leading zeros beyond it.
  int first = 0;
  while (first < length - decimals - 1 && digits[first] == '0') ++first;
  if (signed_text) out += '-';
  out.append(digits + first, digits + length - decimals);
  if (decimals > 0) {
    out += '.';
    out.append(digits + length - decimals, digits + length);
  }
}

}  // namespace

void append_fixed(std::string& out, double v, int decimals) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Inf" : "Inf";
    return;
  }
  const double magnitude = std::fabs(v);
  if (magnitude < kIntegerLimit && decimals >= 0 && decimals <= kMostIntegerDecimals) {
    append_scaled(out, std::signbit(v), scaled_and_rounded(magnitude, decimals), decimals);
    return;
  }
  append_big(out, std::signbit(v), magnitude, std::clamp(decimals, 0, kMostDecimals));
}

int fixed_significant_digits(double v, int decimals) {
  const double magnitude = std::fabs(v);
  if (!std::isfinite(v) || magnitude >= kIntegerLimit || decimals < 0 || decimals > kMostIntegerDecimals) {
    std::string text;
    append_fixed(text, v, decimals);
    const std::size_t first = text.find_first_of("123456789");
    if (first == std::string::npos) return 0;
    return static_cast<int>(std::count_if(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(),
                                          [](char c) { return c >= '0' && c <= '9'; }));
  }
  std::uint64_t scaled = scaled_and_rounded(magnitude, decimals);
  int count = 0;
  for (; scaled != 0; scaled /= 10) ++count;
  return count;
}

void append_int(std::string& out, std::int64_t v) {
  // The magnitude in unsigned arithmetic, so that the most negative value works.
  auto magnitude = static_cast<std::uint64_t>(v);
  if (v < 0) magnitude = 0u - magnitude;
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (v < 0) *--p = '-';
  out.append(p, end);
}

// The literal text between conversions is appended a run at a time.
void append_formatted(std::string& out, const char* format, const PrintArg* args, std::size_t count) {
  std::size_t next = 0;
  const char* p = format;
  for (;;) {
    const char* percent = next < count ? std::strchr(p, '%') : nullptr;
    if (percent == nullptr) {
      out.append(p);
      return;
    }
    out.append(p, percent);
    const PrintArg& arg = args[next++];
    if (percent[1] == 'd') {
      append_int(out, arg.integer);
      p = percent + 2;
    } else if (percent[1] == '.') {
      append_fixed(out, arg.real, percent[2] - '0');
      p = percent + 4;
    } else {
      append_fixed(out, arg.real, 6);
      p = percent[1] == '\0' ? percent + 1 : percent + 2;
    }
  }
}
