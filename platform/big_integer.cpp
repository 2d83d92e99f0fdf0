// Fixed-size unsigned integers in 32-bit limbs, least significant first.
#include "platform/big_integer.h"

#include <algorithm>
#include <bit>

// Does exact unsigned arithmetic in place on a fixed array of 32-bit limbs, carrying between limbs
// through 64-bit intermediates. The methods share one invariant: size_ counts the limbs in use and
// the top one is nonzero, so zero has size_ 0. Operations that can leave zero limbs on top end in
// trim(), and bit_length() and compare() rely on that. Limbs at or above size_ may hold stale
// values, so code checks size_ before reading them.
BigInteger::BigInteger(std::uint64_t value) {
  limbs_[0] = static_cast<std::uint32_t>(value);
  limbs_[1] = static_cast<std::uint32_t>(value >> 32);
  size_ = 2;
  trim();
}

void BigInteger::trim() {
  while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
}

int BigInteger::bit_length() const {
  if (size_ == 0) return 0;
  // With two limbs and a top limb of 1, this is 64 - 31 = 33 bits.
  return static_cast<int>(32 * size_) - std::countl_zero(limbs_[size_ - 1]);
}

bool BigInteger::bit(int index) const {
  const auto limb = static_cast<std::size_t>(index / 32);
  return limb < size_ && ((limbs_[limb] >> (index % 32)) & 1) != 0;
}

bool BigInteger::any_bit_below(int index) const {
  const auto whole = std::min(static_cast<std::size_t>(index / 32), size_);
  for (std::size_t i = 0; i < whole; ++i) {
    if (limbs_[i] != 0) return true;
  }
  // When whole reaches size_, the loop has already checked every limb in use, and limbs_[whole]
  // would be outside the number.
  if (whole == size_ || index % 32 == 0) return false;
  return (limbs_[whole] & ((std::uint32_t{1} << (index % 32)) - 1)) != 0;
}

unsigned __int128 BigInteger::low_128() const {
  unsigned __int128 value = 0;
  for (std::size_t i = std::min<std::size_t>(size_, 4); i-- > 0;) value = (value << 32) | limbs_[i];
  return value;
}

void BigInteger::multiply(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    // Cannot overflow: (2^32 - 1)^2 plus a carry of at most 2^32 - 1 is still below 2^64.
    const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
    limbs_[i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0 && size_ < kLimbs) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  trim();
}

void BigInteger::add(std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::size_t i = 0; carry != 0 && i < kLimbs; ++i) {
    // The limb being taken into use may hold an old value, so it is cleared before the carry goes
    // in.
    if (i == size_) limbs_[size_++] = 0;
    const std::uint64_t sum = std::uint64_t{limbs_[i]} + carry;
    limbs_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
}

void BigInteger::multiply_by_power_of_five(int exponent) {
  constexpr std::uint32_t kFiveTo13 = 1220703125;  // the largest power of five in 32 bits
  // An exponent of 30 multiplies by 5^13 twice and then by 5^4 = 625.
  for (; exponent >= 13; exponent -= 13) multiply(kFiveTo13);
  std::uint32_t rest = 1;
  for (; exponent > 0; --exponent) rest *= 5;
  multiply(rest);
}

// From the top down, so that every limb is read before it is overwritten.
void BigInteger::shift_left(int bits) {
  if (size_ == 0 || bits == 0) return;
  const auto limbs = static_cast<std::size_t>(bits / 32);
  const int rest = bits % 32;
  const auto source = [this](std::size_t i, std::size_t back) -> std::uint64_t {
    return i >= back && i - back < size_ ? limbs_[i - back] : 0;
  };
  const std::size_t new_size = std::min(static_cast<std::size_t>(bit_length() + bits + 31) / 32, kLimbs);
  for (std::size_t i = new_size; i-- > 0;) {
    // Pairing two neighbouring limbs avoids a shift by 32 when rest is 0. For bits = 36, limb i
    // gets the low 28 bits of old limb i - 1 above the top 4 bits of old limb i - 2.
    const std::uint64_t wide = (source(i, limbs) << 32 | source(i, limbs + 1)) << rest;
    limbs_[i] = static_cast<std::uint32_t>(wide >> 32);
  }
  size_ = new_size;
  trim();
}

void BigInteger::shift_right(int bits) {
  const auto limbs = static_cast<std::size_t>(bits / 32);
  const int rest = bits % 32;
  if (limbs >= size_) {
    size_ = 0;
    return;
  }
  const std::size_t new_size = size_ - limbs;
  // Going upwards is safe in place, since each step reads only limbs at or above the one it
  // writes.
  for (std::size_t i = 0; i < new_size; ++i) {
    const std::uint64_t high = i + limbs + 1 < size_ ? limbs_[i + limbs + 1] : 0;
    const std::uint64_t wide = (high << 32) | limbs_[i + limbs];
    limbs_[i] = static_cast<std::uint32_t>(wide >> rest);
  }
  size_ = new_size;
  trim();
}

void BigInteger::subtract(const BigInteger& other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    std::int64_t difference = std::int64_t{limbs_[i]} - borrow - (i < other.size_ ? std::int64_t{other.limbs_[i]} : 0);
    borrow = difference < 0 ? 1 : 0;
    // A negative difference borrows 2^32 from the next limb: 0 - 1 becomes 0xFFFFFFFF with borrow
    // 1.
    if (difference < 0) difference += std::int64_t{1} << 32;
    limbs_[i] = static_cast<std::uint32_t>(difference);
  }
  trim();
}

std::uint32_t BigInteger::divide(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (std::size_t i = size_; i-- > 0;) {
    const std::uint64_t part = (remainder << 32) | limbs_[i];
    // The quotient fits in 32 bits because remainder is below divisor. Dividing 2^32 by 10 gives 0
    // remainder 1 for the top limb, then 429496729 remainder 6.
    limbs_[i] = static_cast<std::uint32_t>(part / divisor);
    remainder = part % divisor;
  }
  trim();
  return static_cast<std::uint32_t>(remainder);
}

int compare(const BigInteger& a, const BigInteger& b) {
  // More limbs means a larger value only because both numbers are trimmed.
  if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
  for (std::size_t i = a.size_; i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}
