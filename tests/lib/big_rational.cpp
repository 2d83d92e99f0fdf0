// Schoolbook arithmetic on limbs; the working checker's lines are short.
#include "tests/lib/big_rational.h"

#include <algorithm>
#include <bit>
#include <cmath>

// Does exact integer arithmetic limb by limb in 64-bit intermediates, and builds fractions on it
// by cross-multiplying. Results that may have zero limbs on top pass through trim, because the
// zero test, bit_length and compare_magnitudes rely on a nonzero top limb. The sign is held apart
// from the magnitude, so addition chooses between adding and subtracting magnitudes. Fractions are
// not reduced, so their parts grow with each operation; rounding enters only in fraction and
// approximate.
BigInt::BigInt(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
}

BigInt BigInt::from_digits(std::string_view digits) {
  BigInt n;
  for (char c : digits) {
    // Each digit enters as the first carry of a multiplication by ten: for "42" the limb goes from
    // 4 to 4 * 10 + 2. Leading zeros add no limb, since a zero carry is not pushed.
    std::uint64_t carry = static_cast<std::uint64_t>(c - '0');
    for (std::uint32_t& limb : n.limbs_) {
      const std::uint64_t part = std::uint64_t{limb} * 10 + carry;
      limb = static_cast<std::uint32_t>(part);
      carry = part >> 32;
    }
    if (carry != 0) n.limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  n.trim();
  return n;
}

void BigInt::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  // Zero must not stay negative, because compare looks at the signs before the magnitudes.
  if (limbs_.empty()) negative_ = false;
}

int BigInt::bit_length() const {
  if (limbs_.empty()) return 0;
  // For 2^32 the limbs are 0 and 1, giving 64 - 31 = 33 bits.
  return static_cast<int>(32 * limbs_.size()) - std::countl_zero(limbs_.back());
}

BigInt BigInt::operator-() const {
  BigInt n = *this;
  if (!n.is_zero()) n.negative_ = !n.negative_;
  return n;
}

int BigInt::compare_magnitudes(const BigInt& a, const BigInt& b) {
  // More limbs means a larger magnitude only because neither number has a zero limb on top.
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

BigInt operator+(const BigInt& a, const BigInt& b) {
  BigInt sum;
  if (a.negative_ == b.negative_) {
    std::uint64_t carry = 0;
    // Runs one step past the longer operand when a carry is left, which becomes the new top limb.
    for (std::size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()) || carry != 0; ++i) {
      carry += (i < a.limbs_.size() ? a.limbs_[i] : 0) + std::uint64_t{i < b.limbs_.size() ? b.limbs_[i] : 0};
      sum.limbs_.push_back(static_cast<std::uint32_t>(carry));
      carry >>= 32;
    }
    sum.negative_ = a.negative_;
  } else {
    // Subtracting the smaller magnitude from the larger leaves no borrow at the end, and the
    // result takes the sign of the larger. Equal magnitudes give all zero limbs, which trim turns
    // into plain zero.
    const bool a_larger = BigInt::compare_magnitudes(a, b) >= 0;
    const BigInt& big = a_larger ? a : b;
    const BigInt& small = a_larger ? b : a;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < big.limbs_.size(); ++i) {
      std::int64_t part = std::int64_t{big.limbs_[i]} - borrow - (i < small.limbs_.size() ? small.limbs_[i] : 0);
      borrow = part < 0 ? 1 : 0;
      if (part < 0) part += std::int64_t{1} << 32;
      sum.limbs_.push_back(static_cast<std::uint32_t>(part));
    }
    sum.negative_ = big.negative_;
  }
  sum.trim();
  return sum;
}

BigInt operator*(const BigInt& a, const BigInt& b) {
  BigInt product;
  if (a.is_zero() || b.is_zero()) return product;
  product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    // The last carry lands in limb i + b.limbs_.size(), which no earlier row has reached and is
    // still 0, so the loop stops there within the assigned size.
    for (std::size_t j = 0; j < b.limbs_.size() || carry != 0; ++j) {
      std::uint64_t part = product.limbs_[i + j] + carry;
      if (j < b.limbs_.size()) part += std::uint64_t{a.limbs_[i]} * b.limbs_[j];  // at most 2^64 - 1 in all
      product.limbs_[i + j] = static_cast<std::uint32_t>(part);
      carry = part >> 32;
    }
  }
  product.negative_ = a.negative_ != b.negative_;
  product.trim();
  return product;
}

int compare(const BigInt& a, const BigInt& b) {
  if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
  const int magnitude = BigInt::compare_magnitudes(a, b);
  return a.negative_ ? -magnitude : magnitude;
}

BigInt BigInt::shifted_left(int bits) const {
  BigInt n;
  if (is_zero()) return n;
  // Whole limbs of the shift become zeros at the bottom; a shift by 33 adds one and leaves a rest
  // of 1.
  n.limbs_.assign(static_cast<std::size_t>(bits / 32), 0);
  const int rest = bits % 32;
  std::uint32_t carry = 0;
  for (std::uint32_t limb : limbs_) {
    // A rest of 0 is handled apart because shifting a 32-bit limb right by 32 is undefined.
    n.limbs_.push_back(rest == 0 ? limb : (limb << rest) | carry);
    carry = rest == 0 ? 0 : limb >> (32 - rest);
  }
  n.limbs_.push_back(carry);
  n.negative_ = negative_;
  n.trim();
  return n;
}

double BigInt::fraction(int& exponent) const {
  exponent = bit_length();
  // The top three limbs carry more bits than a double keeps.
  const std::size_t n = limbs_.size();
  const std::size_t k = std::min<std::size_t>(n, 3);
  double top = 0;
  for (std::size_t i = n; i-- > n - k;) top = top * 0x1p32 + limbs_[i];
  // Scales by the limbs left out and then down by the bit length: 5 has 3 bits, so it gives 0.625
  // with exponent 3.
  const double m = std::ldexp(top, static_cast<int>(32 * (n - k)) - exponent);
  return negative_ ? -m : m;
}

Rational::Rational(BigInt num, BigInt den) : num_(std::move(num)), den_(std::move(den)) {
  // Moves the sign to the numerator, so the denominator stays positive even after division by a
  // negative fraction.
  if (den_.negative()) {
    num_ = -num_;
    den_ = -den_;
  }
}

Rational Rational::from_integer(std::int64_t value) {
  // Negating as unsigned gives the magnitude 2^63 for the smallest int64, where signed negation
  // would overflow.
  const BigInt magnitude(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
  return {value < 0 ? -magnitude : magnitude, BigInt(1)};
}

Rational Rational::from_decimal(std::string_view digits, int exponent) {
  BigInt num = BigInt::from_digits(digits);
  BigInt scale(1);
  for (int i = 0; i < std::abs(exponent); ++i) scale = scale * BigInt(10);
  // "125" with exponent -2 becomes 125 / 100.
  if (exponent >= 0) return {num * scale, BigInt(1)};
  return {num, scale};
}

Rational Rational::from_double(double value) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  // A double has at most 53 significant bits, so scaling the fraction by 2^53 gives a whole number
  // with nothing lost: 0.75 becomes 3 * 2^51 over 2^53.
  const BigInt significand(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
  exponent -= 53;
  const BigInt num = value < 0 ? -significand : significand;
  if (exponent >= 0) return {num.shifted_left(exponent), BigInt(1)};
  return {num, BigInt(1).shifted_left(-exponent)};
}

Rational operator+(const Rational& a, const Rational& b) { return {a.num_ * b.den_ + b.num_ * a.den_, a.den_ * b.den_}; }
Rational operator*(const Rational& a, const Rational& b) { return {a.num_ * b.num_, a.den_ * b.den_}; }
Rational operator/(const Rational& a, const Rational& b) { return {a.num_ * b.den_, a.den_ * b.num_}; }

// Cross-multiplying keeps the order only because both denominators are positive.
int compare(const Rational& a, const Rational& b) { return compare(a.num_ * b.den_, b.num_ * a.den_); }

double Rational::approximate() const {
  int num_exponent = 0;
  int den_exponent = 0;
  // Dividing the scaled fractions and applying the exponents afterwards lets the parts be far
  // beyond the range of a double, as long as their quotient is within it.
  const double num = num_.fraction(num_exponent);
  const double den = den_.fraction(den_exponent);
  return std::ldexp(num / den, num_exponent - den_exponent);
}
