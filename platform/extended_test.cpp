// The software extended type against x87 hardware long double: millions of
// operations and conversions, each of which must give the same bits.
#include "platform/extended.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "tests/extended_cases.h"

namespace {

using namespace extended_cases;

// Counts differences and keeps the first few, described, for the report.
class Differences {
 public:
  // The message arrives already built even when `same` is true, so callers that run for every
  // operand pair test first and call this overload only on a mismatch where they can.
  void check(bool same, const std::string& what) {
    if (same) return;
    // Every difference is counted but only the first 12 are described, so a fault that shows on a
    // million pairs still gives a short report and a true total.
    if (++count_ <= 12) text_ += what + "\n";
  }
  void check(const char* op, long double a, long double b, long double expected, SoftExtended actual) {
    const Bits80 e = bits_of(expected);
    const Bits80 g = bits_of(actual);
    // Two NaNs agree whatever their sign and payload. Everything else must match in both fields,
    // so +0 against -0 is a difference although `==` would call them equal.
    const bool same = is_nan(e) ? is_nan(g) : e.sign_exponent == g.sign_exponent && e.significand == g.significand;
    if (!same) check(false, hex(bits_of(a)) + " " + op + " " + hex(bits_of(b)) + ": x87 " + hex(e) + ", soft " + hex(g));
  }
  template <class Real>
  void check_real(const char* what, long double from, Real expected, Real actual) {
    using Bits = std::conditional_t<sizeof(Real) == 4, std::uint32_t, std::uint64_t>;
    // Compared as integers of the same width for the same reason: floating `==` would let a zero
    // of the wrong sign pass and would reject two NaNs.
    const bool same = std::isnan(expected) ? std::isnan(actual) : bit_cast<Bits>(expected) == bit_cast<Bits>(actual);
    if (!same) {
      check(false, std::string(what) + " of " + hex(bits_of(from)) + ": x87 " +
                       std::to_string(static_cast<unsigned long long>(bit_cast<Bits>(expected))) + ", soft " +
                       std::to_string(static_cast<unsigned long long>(bit_cast<Bits>(actual))));
    }
  }
  int count() const { return count_; }
  const std::string& text() const { return text_; }
  long long operations = 0;

 private:
  int count_ = 0;
  std::string text_;
};

// Every operation and conversion of the pair, both ways.
void compare_all(Differences& d, long double a, long double b) {
  const SoftExtended sa = soft(a);
  const SoftExtended sb = soft(b);
  // Computed in long double and kept there, so the narrowings below start from the 80-bit result.
  const long double results[] = {a + b, a - b, a * b, a / b};
  const SoftExtended soft_results[] = {sa + sb, sa - sb, sa * sb, sa / sb};
  const char* names[] = {"+", "-", "*", "/"};
  for (int i = 0; i < 4; ++i) {
    d.check(names[i], a, b, results[i], soft_results[i]);
    // Each side narrows its own result, so one wrong sum or product can be counted up to three
    // times: as itself, as a float and as a double.
    d.check_real("float", results[i], static_cast<float>(results[i]), static_cast<float>(soft_results[i]));
    d.check_real("double", results[i], static_cast<double>(results[i]), static_cast<double>(soft_results[i]));
  }
  // Six comparisons make one check. With a NaN operand only `!=` holds, so the soft type must
  // treat NaN as unordered to agree.
  d.check((a == b) == (sa == sb) && (a != b) == (sa != sb) && (a < b) == (sa < sb) && (a <= b) == (sa <= sb) &&
              (a > b) == (sa > sb) && (a >= b) == (sa >= sb),
          "comparison of " + hex(bits_of(a)) + " and " + hex(bits_of(b)));
  // Negation has one operand; `a` fills both places in the report.
  d.check("neg", a, a, -a, -sa);
  // Four results, two narrowings of each, six comparisons and one negation: 19 per pair.
  d.operations += 4 + 8 + 6 + 1;
}

bool have_x87() { return kLongDoubleIsX87Extended; }

TEST(SoftExtended, MatchesHardwareOnMixedOperands) {
  if (!have_x87()) GTEST_SKIP() << "long double is not the x87 extended format here";
  Differences d;
  mixed_pairs(0x5eed0001, 1'500'000, [&d](long double a, long double b) { compare_all(d, a, b); });
  // One expectation after the whole run, since one per pair would flood the log; the collected
  // text is printed only on failure.
  EXPECT_EQ(d.count(), 0) << d.text();
}

// The way formulas use it (extended_cases::float_and_double_pairs).
TEST(SoftExtended, MatchesHardwareOnFloatsAndDoubles) {
  if (!have_x87()) GTEST_SKIP() << "long double is not the x87 extended format here";
  Differences d;
  float_and_double_pairs(0x5eed0002, 1'000'000, [&d](long double a, long double b) { compare_all(d, a, b); });
  EXPECT_EQ(d.count(), 0) << d.text();
}

// Products next to a rounding tie (extended_cases::product_near_tie_pairs).
TEST(SoftExtended, MatchesHardwareOnProductsNearTies) {
  if (!have_x87()) GTEST_SKIP() << "long double is not the x87 extended format here";
  Differences d;
  product_near_tie_pairs(0x5eed0003, 500'000, [&d](long double a, long double b) { compare_all(d, a, b); });
  EXPECT_EQ(d.count(), 0) << d.text();
}

// Quotients next to a rounding tie (extended_cases::quotient_near_tie_pairs).
TEST(SoftExtended, MatchesHardwareOnQuotientsNearTies) {
  if (!have_x87()) GTEST_SKIP() << "long double is not the x87 extended format here";
  Differences d;
  quotient_near_tie_pairs(0x5eed0004, 1'000'000, [&d](long double a, long double b) { compare_all(d, a, b); });
  EXPECT_EQ(d.count(), 0) << d.text();
}

TEST(SoftExtended, ConvertsFromIntegersFloatsAndDoublesExactly) {
  if (!have_x87()) GTEST_SKIP() << "long double is not the x87 extended format here";
  Differences d;
  Operands gen(0x5eed0005);
  // INT_MIN has no positive counterpart in int, so a conversion that negates first would overflow
  // on it; INT_MIN + 1 is the nearest value that can be negated.
  const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, INT_MIN + 1};
  // The two zeros only fill the operand places of the report; the conversion is checked through
  // the last two arguments.
  for (const int i : ints) d.check("int", 0, 0, static_cast<long double>(i), SoftExtended(i));
  d.check("int64", 0, 0, static_cast<long double>(LLONG_MIN), SoftExtended(LLONG_MIN));
  // ULLONG_MAX sets all 64 bits, exactly what the extended significand holds, so even this
  // conversion needs no rounding.
  d.check("uint64", 0, 0, static_cast<long double>(ULLONG_MAX), SoftExtended(ULLONG_MAX));
  for (int n = 0; n < 1'000'000; ++n) {
    // The random shift spreads the values over all magnitudes instead of leaving most near the
    // limits. It is made on the unsigned value, so zeros enter from the top: 0xFFFFFFFF shifted by
    // 28 gives 15, and a negative int comes only from a shift of 0.
    const auto i = static_cast<int>(static_cast<std::uint32_t>(gen.bits()) >> gen.below(32));
    d.check("int", 0, 0, static_cast<long double>(i), SoftExtended(i));
    const auto ll = static_cast<long long>(gen.bits() >> gen.below(64));
    d.check("int64", 0, 0, static_cast<long double>(ll), SoftExtended(ll));
    // Any bit pattern is accepted, so subnormals, infinities and NaNs turn up among the ordinary
    // values.
    const float f = bit_cast<float>(static_cast<std::uint32_t>(gen.bits()));
    d.check("float", 0, 0, static_cast<long double>(f), SoftExtended(f));
    const double x = bit_cast<double>(gen.bits());
    d.check("double", 0, 0, static_cast<long double>(x), SoftExtended(x));
    d.operations += 4;
  }
  EXPECT_EQ(d.count(), 0) << d.text();
}

// Conversions of values next to the rounding ties of float and double, and of
// the whole range, including overflow and the subnormals of the targets.
TEST(SoftExtended, ConvertsToFloatAndDoubleWithOneRounding) {
  if (!have_x87()) GTEST_SKIP() << "long double is not the x87 extended format here";
  Differences d;
  narrowing_values(0x5eed0006, 2'000'000, [&d](long double x) {
    const SoftExtended s = soft(x);
    // Narrowed straight from the extended value, never through double. For 1 + 2^-24 + 2^-60,
    // double drops the last term and leaves a tie that rounds to 1, while a single rounding gives
    // 1 + 2^-23.
    d.check_real("float", x, static_cast<float>(x), static_cast<float>(s));
    d.check_real("double", x, static_cast<double>(x), static_cast<double>(s));
    d.operations += 2;
  });
  EXPECT_EQ(d.count(), 0) << d.text();
}

}  // namespace
