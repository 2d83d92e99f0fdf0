// The hash of a key's fields and the counter-based generator over it.
#include "platform/counter_random.h"

namespace {
constexpr std::uint64_t kFnvPrime = 0x100000001B3u;
constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15u;

// SplitMix64's finalizer: every bit of the result depends on every bit of z.
std::uint64_t mixed(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}
}  // namespace

void RandomKey::hash_byte(unsigned char byte) {
  hash_ ^= byte;
  hash_ *= kFnvPrime;
}

// Eight bytes, least significant first.
void RandomKey::hash_number(std::uint64_t number) {
  for (int i = 0; i < 8; ++i) hash_byte(static_cast<unsigned char>(number >> (8 * i)));
}

RandomKey& RandomKey::add(std::string_view text) {
  hash_number(text.size());
  for (const char c : text) hash_byte(static_cast<unsigned char>(c));
  return *this;
}

RandomKey& RandomKey::add(std::uint64_t number) {
  hash_number(8);
  hash_number(number);
  return *this;
}

std::uint64_t RandomKey::value() const { return mixed(hash_); }

std::uint64_t CounterRandom::next() {
  ++counter_;
  return mixed(key_ + counter_ * kGoldenGamma);
}

std::uint32_t CounterRandom::below(std::uint32_t count) {
  return static_cast<std::uint32_t>(((next() >> 32) * count) >> 32);
}
