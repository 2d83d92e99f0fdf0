// A formula made from a definition, as a formula's file makes one: its
// descriptor, a pass on given values, its picture step, and the dialogue's
// pass loop, with a sub-menu whose analysis asks for its value mid-pass.
#include "core/runtime/formula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime/dialogue.h"
#include "core/runtime/figures.h"
#include "core/runtime/pass.h"
#include "tests/lib/string_streams.h"

namespace {

constexpr InputList kInputs{
    bind({"A", "V", "\nA="}, [](auto& in) -> auto& { return in.A; }),
    bind({"B", "ohms", "B=", "\n--B--"}, [](auto& in) -> auto& { return in.B; }),
    unbound({.name = "menu", .unit = "", .prompt = "\n1)Doble 2)Nada >>", .answer = true, .first_answer = 1}),
    unbound({.name = "K", .unit = "", .prompt = "K=", .asked_when = 1}),
};
constexpr std::size_t kMenu = kInputs.index_of("menu");
constexpr std::size_t kK = kInputs.index_of("K");
static_assert(kMenu == 2 && kK == 3);

// I = A / B, shown in A and mA; on answer 1, I times K as well.
struct Sample {
  template <class N>
  struct Inputs {
    N A, B;
  };
  static constexpr const auto& inputs = kInputs;
  template <class N>
  struct Results {
    N I;
  };
  template <class Book, class N = typename Book::Number>
  static Results<N> compute(Book& book, const Inputs<N>& in) {
    return {book.figure("I", in.A / in.B)};
  }
  template <class N>
  static void present(Screen& screen, const Inputs<N>& /*in*/, const Results<N>& r) {
    show_two_scales(screen, "\nI =%f A =%f mA", {"I", "A"}, r.I);
  }
  template <class Book, class N = typename Book::Number>
  static void analyse(Book& book, Screen& screen, const Inputs<N>& /*in*/, const Results<N>& r, PassInputs& values) {
    if (values.answer(kMenu) != 1) return;
    const N K = book.input("K", values.later(kK));
    show_line(screen, "\nIK =%f", Fig{{"IK", ""}, book.figure("IK", r.I * K)});
  }
  static void picture(PictureValues& values, const Inputs<Quantity>& in, const Results<Quantity>& r) {
    values.push_back({{"AB", "V"}, static_cast<double>(Quantity(in.A * in.B)), 2});
    values.push_back({{"I", "A"}, static_cast<double>(r.I)});
  }
};

constexpr Formula kSample = describe<Sample>({
    .number = 7,
    .heading = "\nMUESTRA",
    .directory_line = "\n F7 ->Muestra",
    .separator = "\n---",
});

TEST(Formula, TheDescriptorHoldsTheDefinitionsInputsInOrder) {
  EXPECT_EQ(kSample.number(), 7);
  ASSERT_EQ(kSample.inputs.size(), 4u);
  EXPECT_STREQ(kSample.inputs[0].name, "A");
  EXPECT_STREQ(kSample.inputs[1].heading, "\n--B--");
  EXPECT_TRUE(kSample.inputs[2].answer);
  EXPECT_FALSE(kSample.inputs[3].asked_first());
  EXPECT_NE(kSample.picture, nullptr);
}

// "name (unit)=text" for each figure shown.
std::vector<std::string> shown(const FigureCollector& collector) {
  std::vector<std::string> all;
  for (const Figure& f : collector.figures()) {
    if (f.shown) all.push_back(FigureCollector::column_name(f) + "=" + f.text);
  }
  return all;
}

TEST(Formula, APassOnGivenValuesRunsTheSubMenuItsAnswerNames) {
  const Quantity values[] = {10, 4, 0, 3};
  FigureCollector analysed(Scales::Every);
  run_pass(kSample, {values, 1}, analysed);
  EXPECT_EQ(shown(analysed),
            (std::vector<std::string>{"I (A)=2.500000", "I (mA)=2500.000000", "IK=7.500000"}));
  FigureCollector plain;
  run_pass(kSample, {values, 2}, plain);
  EXPECT_EQ(shown(plain), (std::vector<std::string>{"I (A)=2.500000"}));
}

TEST(Formula, ThePictureStepComputesAgainFromTheGivenValues) {
  const Quantity values[] = {10, 4, 0, 0};
  PictureValues pictured;
  kSample.picture({values, 2}, pictured);
  ASSERT_EQ(pictured.size(), 2u);
  EXPECT_EQ(pictured[0].label.name, "AB");
  EXPECT_EQ(pictured[0].value, 40);
  EXPECT_EQ(pictured[0].decimals, 2);
  EXPECT_EQ(pictured[1].value, 2.5);
}

// The values each pass was given, as the page is told of them.
class GivenLog : public PassListener {
 public:
  void pass_done(const Formula& formula, const GivenValues& given) override {
    std::string line;
    for_each_given(formula.inputs, given, [&line](std::string_view name, double value) {
      line += std::string(name) + "=" + std::to_string(value) + " ";
    });
    passes.push_back(line);
  }
  std::vector<std::string> passes;
};

std::string dialogue(const std::string& typed, GivenLog& log) {
  StringSource in(typed, 3);
  StringSink out;
  Console console(in, out, ClearStyle::FormFeed);
  ConsoleScreen screen(console);
  try {
    PassListener* const listeners[] = {&log};
    run_formula(console, kSample, {screen, listeners});
  } catch (const EndOfInput&) {
  }
  console.finish();
  return out.text;
}

// The inputs asked first before anything is shown, the answer and the
// analysis's value where the pass takes them; a failed read keeps the value
// of the pass before, a failed answer the answer before (the first one
// before any).
TEST(Formula, ThePassLoopAsksWhereThePassTakesEachValue) {
  GivenLog log;
  const std::string out = dialogue("10\n4\nx\n3\n1\n8\nb\n2\n2\n", log);
  EXPECT_EQ(out,
            "\f\nMUESTRA\nA=\n--B--B=\nI =2.500000 A =2500.000000 mA\n1)Doble 2)Nada >>K=\nIK =7.500000"
            "\n---\n 1)Repetir formula 2)Salir. >>"
            "\f\nMUESTRA\nA=\n--B--B=\nI =2.000000 A =2000.000000 mA\n1)Doble 2)Nada >>"
            "\n---\n 1)Repetir formula 2)Salir. >>");
  EXPECT_EQ(log.passes, (std::vector<std::string>{"A=10.000000 B=4.000000 menu=1.000000 K=3.000000 ",
                                                  "A=8.000000 B=4.000000 menu=2.000000 "}));
}

}  // namespace
