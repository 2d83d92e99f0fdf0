// Whether a student's figure is a value within the tolerance, decided on the
// decimal the student wrote, not on the float it was read as: "505" and
// "5,05" are both within 1 % of 500 and 5. The decimal is the shortest that
// reads back to the figure read, which is the text typed for any entry of up
// to six significant digits; the value and the tolerance's reference are
// taken at their exact binary values.
#pragma once

#include <cstdint>
#include <string_view>

// A decimal as written: (-1)^negative x digits x 10^exponent.
struct WrittenDecimal {
  bool negative = false;
  std::uint64_t digits = 0;
  int exponent = 0;

  bool is_zero() const { return digits == 0; }
  // The same number in a unit 10^shift times smaller: 21.4 mA is 0.0214 A
  // for shift -3.
  WrittenDecimal shifted(int shift) const { return {negative, digits, exponent + shift}; }
};

// The shortest decimal of a finite float.
WrittenDecimal written_decimal(float value);
// A fixed-point text as the screen writes it ("-0.000021"); nothing read
// from any other text leaves digits 0 and a flag false.
struct ScreenDecimal {
  bool read = false;
  WrittenDecimal decimal;
  int significant = 0;  // its significant digits: 2 for 0.000021, 8 for 21.393034
};
ScreenDecimal screen_decimal(std::string_view text);

// Whether two decimals are the same number.
bool same_number(const WrittenDecimal& a, const WrittenDecimal& b);

// Whether |written - value| <= P / 100 x reference, exactly, for the
// tolerance `fraction` = P / 100 as --tolerancia P gives it (P = 1 for
// 0.01); value and reference finite, reference >= 0.
bool within(const WrittenDecimal& written, double value, double reference, double fraction);
