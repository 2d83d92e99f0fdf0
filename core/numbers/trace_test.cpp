// Traced numbers compute what quantities compute, bit for bit, and record
// what each figure is computed from; the sheet book replaces a figure by
// the student's value after recording its own.
#include "core/numbers/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <tuple>
#include <vector>

#include "core/numbers/books.h"
#include "platform/bit_cast.h"
#include "tests/lib/sample_formulas.h"

namespace {

std::uint32_t bits(float v) { return bit_cast<std::uint32_t>(v); }
std::uint32_t bits(const Quantity& q) { return bits(q.stored()); }
std::uint32_t bits(const Traced& t) { return bits(t.stored()); }

std::uint64_t next_pattern(std::uint64_t& state) {  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Circuit values of every magnitude and sign, zeros among them.
float some_value(std::uint64_t& state) {
  const std::uint64_t r = next_pattern(state);
  if (r % 17 == 0) return 0.0f;
  const float magnitude = std::ldexp(1.0f + static_cast<float>(r >> 40) / 16777216.0f, static_cast<int>(r % 60) - 30);
  return (r >> 8) % 5 == 0 ? -magnitude : magnitude;
}

// Every figure of each sample, traced, through the plain book, and as the
// formula writes it with quantities: the same bits, NaN, infinities and
// the signs of zeros included.
TEST(Traced, ComputesWhatQuantitiesComputeBitForBit) {
  std::uint64_t state = 36;
  Recorder recorder;
  for (int round = 0; round < 2000; ++round) {
    float v[7];
    std::generate(std::begin(v), std::end(v), [&state] { return some_value(state); });
    v[1] = round % 3 == 0 ? 0.0f : v[1];  // D of formula 49: 0 or not
    recorder.clear();
    TracingBook traced(recorder);
    PlainBook plain;

    const auto tb = sample::bias(traced, sample::circuit(traced, v));
    const auto pb = sample::bias(plain, sample::circuit(plain, v));
    const auto wb = sample::bias_as_written(v);
    for (auto [t, p, w] : {std::tuple{tb.IB, pb.IB, wb.IB}, std::tuple{tb.IC, pb.IC, wb.IC}, std::tuple{tb.IE, pb.IE, wb.IE},
                           std::tuple{tb.VCE, pb.VCE, wb.VCE}}) {
      ASSERT_EQ(bits(t), bits(w));
      ASSERT_EQ(bits(p), bits(w));
    }
    const float d[4] = {v[0], v[1], v[2], v[3]};
    const auto td = sample::divider(traced, d);
    const auto wd = sample::divider_as_written(d);
    ASSERT_EQ(bits(td.RP), bits(wd.RP));
    ASSERT_EQ(bits(td.VAB2), bits(wd.VAB2));
    const float g[5] = {v[0], v[1], v[2], v[3], v[4]};
    const auto tg = sample::stage2(traced, g);
    const auto wg = sample::stage2_as_written(g);
    ASSERT_EQ(bits(tg.Zc2), bits(wg.Zc2));
    ASSERT_EQ(bits(tg.AV2), bits(wg.AV2));
    const float s[6] = {v[0], v[1], v[2], v[3], v[4], v[5]};
    const auto ts = sample::sink(traced, s);
    const auto ws = sample::sink_as_written(s);
    ASSERT_EQ(bits(ts.AREA), bits(ws.AREA));
    ASSERT_EQ(bits(ts.LADO), bits(ws.LADO));
  }
}

// A constant keeps its width: the double 0.7 and the float 0.7 give
// different figures, as they do with quantities.
TEST(Traced, ConstantsKeepTheirWidths) {
  Recorder recorder;
  TracingBook book(recorder);
  const Traced x = book.input("x", 0.7f);
  const Quantity q = 0.7f;
  EXPECT_EQ(bits(book.figure("a", x - 0.7)), bits(Quantity(q - 0.7)));
  EXPECT_EQ(bits(book.figure("b", x - 0.7f)), bits(Quantity(q - 0.7f)));
  EXPECT_EQ(book.figure("b", x - 0.7f).stored(), 0.0f);
  EXPECT_LT(book.figure("a", x - 0.7).stored(), 0.0f);
  EXPECT_EQ(bits(book.figure("c", 3 * x / 7)), bits(Quantity(3 * q / 7)));
  EXPECT_EQ(bits(book.figure("d", x / Extended(3))), bits(Quantity(q / Extended(3))));
  // A stored intermediate rounds once, where it is stored.
  const Traced third = 1 / (x * 3);
  EXPECT_EQ(bits(book.figure("e", third * 3)), bits(Quantity(Quantity(1 / (q * 3)) * 3)));
}

// The graph: each figure's definition reads its inputs, constants and
// earlier figures by their nodes.
TEST(Traced, EachFigureKnowsWhatItIsComputedFrom) {
  Recorder recorder;
  TracingBook book(recorder);
  const float v[7] = {5, 0, 10, 100000, 1000, 2000, 100};
  const auto p = sample::bias(book, sample::circuit(book, v));
  const auto names = [&recorder](NodeId figure) {
    std::vector<std::string_view> found;
    std::vector<NodeId> pending = {recorder[figure].left};
    while (!pending.empty()) {
      const NodeId id = pending.back();
      pending.pop_back();
      if (id == kNoNode) continue;
      const Node& n = recorder[id];
      if (n.kind == NodeKind::input || n.kind == NodeKind::constant || n.kind == NodeKind::figure) {
        found.push_back(n.name);
        continue;
      }
      pending.push_back(n.left);
      pending.push_back(n.right);
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  using Names = std::vector<std::string_view>;
  EXPECT_EQ(names(p.IB.node()), (Names{"B", "RB", "RE", "VBB", "VBE", "VEE"}));
  EXPECT_EQ(names(p.IE.node()), (Names{"IB", "IC"}));
  EXPECT_EQ(names(p.VCE.node()), (Names{"IC", "IE", "RC", "RE", "VCC", "VEE"}));
  EXPECT_EQ(recorder[p.IB.node()].kind, NodeKind::figure);
  EXPECT_EQ(recorder.find_figure("IC"), p.IC.node());
  EXPECT_EQ(recorder.find_figure("IX"), kNoNode);
}

TEST(Traced, ComparisonsGiveTheirOutcomeAndBecomeVerdicts) {
  Recorder recorder;
  TracingBook book(recorder);
  const Traced VCE = book.input("VCE", 0.7f);
  EXPECT_TRUE(book.verdict("ZONA ACTIVA", VCE < 0.7));   // the float 0.7 lies below the double
  EXPECT_FALSE(book.verdict("otra", VCE < 0.7f));
  EXPECT_TRUE(static_cast<bool>(VCE == 0.7f));
  EXPECT_TRUE(static_cast<bool>(0.7 > VCE));
  EXPECT_TRUE(static_cast<bool>(VCE >= VCE));
  EXPECT_FALSE(static_cast<bool>(VCE != VCE));
  const Traced nan = book.input("n", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(static_cast<bool>(nan == nan));
  EXPECT_TRUE(static_cast<bool>(nan != nan));
  const TracedTest test = VCE <= 1;
  EXPECT_EQ(recorder[test.node()].kind, NodeKind::less_equal);
  book.verdict("limite", test);
  EXPECT_EQ(recorder[test.node()].name, "limite");
}

// A present step written over any number type finds what a line prints
// and where its working starts.
TEST(Traced, WhatAScreenLinePrintsAndWhereItsWorkingStarts) {
  Recorder recorder;
  TracingBook book(recorder);
  const Traced RB = book.input("RB", 4700);
  const TracedExtended kilohms = RB / 1000;
  EXPECT_EQ(screen_value(kilohms), Extended(4700) / 1000);
  EXPECT_EQ(working_node(kilohms), kilohms.node());
  EXPECT_EQ(screen_value(RB), Extended(4700));
  EXPECT_EQ(working_node(RB), RB.node());
  const Quantity q = 4700;
  EXPECT_EQ(screen_value(q / 1000), Extended(4700) / 1000);
  EXPECT_EQ(working_node(q), kNoNode);
  EXPECT_TRUE(book.verdict("constantes", 1 < 2));
}

// Values made without a book are constants to the graph; an operation
// between two of them records nothing and still computes.
TEST(Traced, ValuesWithoutARecorderAreConstants) {
  Recorder recorder;
  TracingBook book(recorder);
  const Traced zero;
  const Traced five = 5;
  const TracedExtended sum = zero + five;
  EXPECT_EQ(sum.recorder(), nullptr);
  EXPECT_EQ(static_cast<float>(sum), 5.0f);
  const Traced x = book.input("x", 2.0f);
  const Traced y = book.figure("y", x * five);
  EXPECT_EQ(y.stored(), 10.0f);
  EXPECT_EQ(recorder[recorder[recorder[y.node()].left].right].kind, NodeKind::literal);
}

// One pass in definition order: each figure records its own value, then
// takes the student's where the sheet gives one, so later figures are
// computed from the student's.
TEST(SheetBook, LaterFiguresAreComputedFromTheStudentsEarlierOnes) {
  Recorder recorder;
  const SheetValue sheet[] = {{"IB", 0.00003f}, {"IE", 0.5f}};
  SheetBook book(recorder, sheet);
  const float v[7] = {5, 0, 10, 100000, 1000, 2000, 100};
  const auto p = sample::bias(book, sample::circuit(book, v));
  const Node& ib = recorder[p.IB.node()];
  EXPECT_TRUE(ib.given);
  EXPECT_EQ(ib.computed, sample::bias_as_written(v).IB.stored());
  EXPECT_EQ(p.IB.stored(), 0.00003f);
  const Node& ic = recorder[p.IC.node()];
  EXPECT_FALSE(ic.given);
  EXPECT_EQ(ic.computed, Quantity(Quantity(100.0f) * Quantity(0.00003f)).stored());
  EXPECT_EQ(p.IC.stored(), ic.computed);
  EXPECT_EQ(recorder[p.IE.node()].computed, Quantity(Quantity(p.IC.stored()) + Quantity(0.00003f)).stored());
  EXPECT_EQ(p.IE.stored(), 0.5f);
}

// The plain book is the value itself: a pass through it is the code it was.
TEST(PlainBook, IsTheValueItself) {
  static_assert(PlainBook::figure("x", Extended(1) / 3).stored() == Quantity(Extended(1) / 3).stored());
  static_assert(PlainBook::constant("VBE", 0.7) == 0.7);
  static_assert(PlainBook::verdict("v", true));
  EXPECT_EQ(PlainBook::input("x", 2.5f).stored(), 2.5f);
}

}  // namespace
