// The generator's numbers, against SplitMix64's published first outputs and
// values worked out by a separate script from the same definitions.
#include "platform/counter_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
TEST(CounterRandom, TheCounterRunsSplitMix64FromTheKey) {
  // SplitMix64 seeded with 0 gives these three first.
  CounterRandom random(0);
  EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFu);
  EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4u);
  EXPECT_EQ(random.next(), 0x06C45D188009454Fu);
  EXPECT_EQ(random.counter(), 3u);
}

TEST(CounterRandom, AKeyHashesEachFieldAfterItsLength) {
  EXPECT_EQ(RandomKey().value(), 0xF52A15E9A9B5E89Bu);
  EXPECT_EQ(RandomKey().add("P\xC3\xA9rez, Ana").add(36).value(), 0x4D5A86EFDB14B982u);
  EXPECT_EQ(RandomKey().add("ab").add("c").value(), 0x482F6F543BBC5465u);
  EXPECT_EQ(RandomKey().add("a").add("bc").value(), 0x461D25214179D9FBu);
}

TEST(CounterRandom, BelowScalesTheHighHalf) {
  CounterRandom random(RandomKey().add("P\xC3\xA9rez, Ana").add(36).value());
  std::vector<std::uint32_t> drawn;
  drawn.reserve(10);
  for (int i = 0; i < 10; ++i) drawn.push_back(random.below(12));
  EXPECT_EQ(drawn, (std::vector<std::uint32_t>{0, 5, 4, 11, 4, 2, 5, 10, 3, 11}));
}

TEST(CounterRandom, BelowReachesEveryValueAndNoOther) {
  CounterRandom random(7);
  std::vector<int> seen(5);
  for (int i = 0; i < 1000; ++i) ++seen.at(random.below(5));
  for (int count : seen) EXPECT_GT(count, 150);
}
}  // namespace
