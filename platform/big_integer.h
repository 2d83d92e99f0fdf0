// A fixed-size unsigned integer of up to 1280 bits, for the exact decimal and
// binary conversions of number text and number reading: no heap, and only
// the few operations those conversions need.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class BigInteger {
 public:
  static constexpr int kBits = 1280;

  BigInteger() = default;
  explicit BigInteger(std::uint64_t value);

  bool is_zero() const { return size_ == 0; }
  int bit_length() const;
  bool bit(int index) const;
  // Whether any bit below `index` is set.
  bool any_bit_below(int index) const;
  // The value when it is below 2^128 (the low 128 bits otherwise).
  unsigned __int128 low_128() const;

  // Arithmetic in place. The caller keeps every result below 2^kBits; the
  // conversions size their operands so that it always is.
  void multiply(std::uint32_t factor);
  void add(std::uint32_t addend);
  void multiply_by_power_of_five(int exponent);
  void shift_left(int bits);
  void shift_right(int bits);
  // Needs *this >= other.
  void subtract(const BigInteger& other);
  // Divides in place; returns the remainder.
  std::uint32_t divide(std::uint32_t divisor);

  friend int compare(const BigInteger& a, const BigInteger& b);

 private:
  static constexpr std::size_t kLimbs = kBits / 32;
  void trim();

  std::array<std::uint32_t, kLimbs> limbs_{};  // least significant first
  std::size_t size_ = 0;                        // limbs in use, the top one not zero
};
