// Pseudo-random numbers that are the same on every machine and build: the
// n-th number is a fixed function of a key and of n (a counter-based
// generator, SplitMix64's), and the key is a hash (FNV-1a, 64 bits) of the
// texts and numbers it is made of. Integer arithmetic alone, and no
// distribution of the standard library, whose results differ between
// libraries.
#pragma once

#include <cstdint>
#include <string_view>

// A key made of fields in order. Each field is hashed after its length, so
// that ("ab", "c") and ("a", "bc") make different keys.
class RandomKey {
 public:
  RandomKey& add(std::string_view text);
  RandomKey& add(std::uint64_t number);
  // The key: the hash of the fields so far, its bits mixed.
  std::uint64_t value() const;

 private:
  void hash_byte(unsigned char byte);
  void hash_number(std::uint64_t number);

  std::uint64_t hash_ = 0xCBF29CE484222325u;  // FNV-1a's offset basis
};

class CounterRandom {
 public:
  explicit CounterRandom(std::uint64_t key) : key_(key) {}

  // The number at the counter; the counter moves on.
  std::uint64_t next();
  // A number from 0 to count - 1 (count > 0), each as likely as the next
  // within one part in 2^32.
  std::uint32_t below(std::uint32_t count);
  // How many numbers have been drawn.
  std::uint64_t counter() const { return counter_; }

 private:
  std::uint64_t key_;
  std::uint64_t counter_ = 0;
};
