// Exact rational numbers for reading a working back: signed integers of any
// size in 32-bit limbs, and fractions of them. The program's BigInteger is
// fixed at 1280 bits and has only what number text and reading need; a line
// of a working multiplies a dozen decimals, whose exact products may exceed
// that, so the tests carry their own.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class BigInt {
 public:
  BigInt() = default;
  explicit BigInt(std::uint64_t value);
  // Decimal digits, no sign.
  static BigInt from_digits(std::string_view digits);

  bool is_zero() const { return limbs_.empty(); }
  bool negative() const { return negative_; }
  int bit_length() const;
  BigInt operator-() const;
  friend BigInt operator+(const BigInt& a, const BigInt& b);
  friend BigInt operator-(const BigInt& a, const BigInt& b) { return a + -b; }
  friend BigInt operator*(const BigInt& a, const BigInt& b);
  friend int compare(const BigInt& a, const BigInt& b);
  BigInt shifted_left(int bits) const;
  // The value as m x 2^e with m a double in [0.5, 1) (0 for zero).
  double fraction(int& exponent) const;

 private:
  void trim();
  static int compare_magnitudes(const BigInt& a, const BigInt& b);

  std::vector<std::uint32_t> limbs_;  // magnitude, least significant first, no zero on top
  bool negative_ = false;
};

// num / den with den > 0, not reduced (the tests' fractions stay small).
class Rational {
 public:
  Rational() : den_(1) {}
  Rational(BigInt num, BigInt den);
  static Rational from_integer(std::int64_t value);
  // digits x 10^exponent.
  static Rational from_decimal(std::string_view digits, int exponent);
  static Rational from_double(double value);  // exact; value finite

  bool is_zero() const { return num_.is_zero(); }
  int sign() const { return num_.is_zero() ? 0 : num_.negative() ? -1 : 1; }
  Rational operator-() const { return {-num_, den_}; }
  friend Rational operator+(const Rational& a, const Rational& b);
  friend Rational operator-(const Rational& a, const Rational& b) { return a + -b; }
  friend Rational operator*(const Rational& a, const Rational& b);
  // b must not be zero.
  friend Rational operator/(const Rational& a, const Rational& b);
  friend int compare(const Rational& a, const Rational& b);
  friend bool operator<(const Rational& a, const Rational& b) { return compare(a, b) < 0; }
  friend bool operator<=(const Rational& a, const Rational& b) { return compare(a, b) <= 0; }
  friend bool operator==(const Rational& a, const Rational& b) { return compare(a, b) == 0; }
  // The nearest double, near enough for bounding a square root.
  double approximate() const;

 private:
  BigInt num_;
  BigInt den_;
};
