// Number text of the printf subset the dialogue uses ("%f", "%.1f", "%.2f",
// "%.3f", "%d"), with the program's own sign, infinity and NaN rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// Fixed-point text of v with `decimals` decimals (0 to 9; others are taken
// as the nearest of these): the exact binary value
// rounded to nearest, ties to even; no minus sign when every printed digit is
// zero; "Inf", "-Inf" and "NaN" in place of the whole number.
void append_fixed(std::string& out, double v, int decimals);
// How many significant digits that text shows: those from its first digit
// that is not zero (0.001100 shows 4, 0.000000 none).
int fixed_significant_digits(double v, int decimals);
// "%d" of any integer up to 64 bits.
void append_int(std::string& out, std::int64_t v);

// One value handed to a conversion: a real for "%f" and its kin, an integer
// for "%d".
struct PrintArg {
  bool is_int;
  double real;
  int integer;
};

// The argument kind of a conversion: int for "%d", double for the others.
template <class T>
using PrintKind = std::conditional_t<std::is_integral_v<T>, int, double>;

// A format literal whose conversions are checked against the argument types
// at compile time: "%d" takes an integer, "%f", "%.1f", "%.2f" and "%.3f"
// take a real, and the counts must agree. Args are argument kinds.
template <class... Args>
struct FormatString {
  const char* text;
  // The decimals each conversion prints, in order (0 for "%d").
  signed char decimals[sizeof...(Args) + 1] = {};

  consteval FormatString(const char* literal) : text(literal) {
    constexpr bool wants_int[] = {std::is_integral_v<Args>..., false};
    std::size_t count = 0;
    for (const char* p = literal; *p != '\0'; ++p) {
      if (*p != '%') continue;
      ++p;
      bool is_int = false;
      signed char places = 6;
      if (*p == 'd') {
        is_int = true;
        places = 0;
      } else if (*p == '.' && p[1] >= '1' && p[1] <= '3' && p[2] == 'f') {
        places = static_cast<signed char>(p[1] - '0');
        p += 2;
      } else if (*p != 'f') {
        throw "unsupported conversion in a format literal";
      }
      if (count >= sizeof...(Args) || wants_int[count] != is_int) throw "format conversion does not match its argument";
      decimals[count++] = places;
    }
    if (count != sizeof...(Args)) throw "format literal and arguments differ in number";
  }
};

// Formats `format` with its arguments onto `out`.
void append_formatted(std::string& out, const char* format, const PrintArg* args, std::size_t count);

// The shortest decimal of a binary value: the fewest significant digits
// that read back to exactly that value (rounding to nearest, ties to even,
// as the program's reader rounds), and of those the nearest to it (a tie
// between two goes to the even digit). The value is 0.D x 10^point, where D
// is `digits[0..count)`, with no leading or trailing zero.
struct DecimalDigits {
  char digits[24];
  int count;
  int point;
};

// The shortest digits of a positive finite value significand x 2^exponent of
// a binary format with `precision` significand bits whose subnormals have
// the quantum 2^min_exponent; the value's magnitude must lie within double
// range. float and double are the formats of the functions below; the same
// serves the 64-bit extended format within that range.
DecimalDigits shortest_digits(std::uint64_t significand, int exponent, int precision, int min_exponent);
// For a positive finite float or double.
DecimalDigits shortest_digits(float magnitude);
DecimalDigits shortest_digits(double magnitude);

// Digits written with a decimal point and no SI prefix: plainly (21, 0.7,
// 0.000021, 1000000), unless that needs more than six zeros after the point
// before the first digit, or more than six zeros after the last digit before
// the point; then as d.ddde-XX or d.ddde+XX, with two exponent digits at
// least (1e-09, 2.5e+08, 3.4028235e+38).
void append_decimal(std::string& out, bool negative, const DecimalDigits& digits);
// The shortest decimal of v so written; "0" and "-0" for zeros, and "Inf",
// "-Inf" and "NaN" as the fixed-point text writes them.
void append_shortest(std::string& out, float v);
void append_shortest(std::string& out, double v);
// The shortest decimal of v always written plainly, with every zero it takes
// (0.0000001, 100000000): for a reader of plain decimals alone. Zeros,
// infinities and NaN as append_shortest writes them.
void append_plain_shortest(std::string& out, float v);
