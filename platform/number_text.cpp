// Exact fixed-point text, free of locale and of the C library's
// "-0.000000" and "inf": by integer arithmetic for the values circuits
// produce, through std::to_chars for the rest.
#include "platform/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr int kMostIntegerDecimals = 6;
// Below this magnitude, |v| * 10^6 stays below 2^64 and the exact product of
// the significand and a power of ten fits in 128 bits.
constexpr double kIntegerLimit = 1e12;

// The exact value of `magnitude` (finite, below kIntegerLimit) times
// 10^decimals, rounded to nearest with ties to even.
std::uint64_t scaled_and_rounded(double magnitude, int decimals) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased_exponent = static_cast<int>(bits >> 52);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;  // magnitude = significand * 2^exponent
  if (biased_exponent != 0) {
    significand |= std::uint64_t{1} << 52;
    exponent = biased_exponent - 1075;
  }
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
  // The largest double has 309 integer digits.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos) text.remove_prefix(1);
  out += text;
}

void append_int(std::string& out, int v) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, result.ptr);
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
