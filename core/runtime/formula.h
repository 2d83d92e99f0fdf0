// A formula as the program runs it: one descriptor, made from the
// definition in the formula's own file, for every front end (the dialogue's
// pass loop, the answer tables, the page's picture). A definition is a
// struct (formulas/12.cpp is a whole one):
//
//   struct Timer {
//     template <class N> struct Inputs { N RA, RB, C; };   // over the book's number
//     static constexpr const auto& inputs = kInputs;       // an InputList, each input bound to its member
//     template <class N> struct Results { N TMON, ...; };
//     template <class Book, class N = typename Book::Number>
//     static Results<N> compute(Book& book, const Inputs<N>& in);  // each figure named: book.figure("TH", ...)
//     template <class N>
//     static void present(Screen& screen, const Inputs<N>& in, const Results<N>& r);
//     // Optional: what the page's picture needs that the screen does not print.
//     static void picture(PictureValues& values, const Inputs<Quantity>& in, const Results<Quantity>& r);
//     // Optional: a sub-menu after the screen, whose values it takes (formula 36).
//     template <class Book, class N = typename Book::Number>
//     static void analyse(Book& book, Screen& screen, const Inputs<N>& in, const Results<N>& r, PassInputs& values);
//     // Optional: the exercise a teacher would set, and what a circuit drawn must give.
//     static void exercise(ExerciseDraw& draw, Inputs<Quantity>& in, DrawnExercise& later);
//     static bool fits(const Inputs<Quantity>& in, const Results<Quantity>& r, const DrawnExercise& later);
//   };
//   constinit const Formula F9 = describe<Timer>({.number = 9, .heading = ..., ...});
//
// A pass takes every input with a member through the book, computes,
// presents, and runs the sub-menu if there is one; the descriptor holds it
// run with PlainBook, and pass_with runs it with any book.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/numbers/books.h"
#include "core/runtime/exercise.h"
#include "core/runtime/inputs.h"
#include "core/runtime/screen.h"

// A value a pass's picture needs that no line of its screen prints (the ends
// of a load line), formed by the formula's picture step; its label is
// written with `decimals` decimals, as a screen line would print it.
struct PictureValue {
  Label label;
  double value;
  int decimals = 6;
};
using PictureValues = std::vector<PictureValue>;

// What a formula's file says of it besides its definition.
// The unit a figure really has where its screen line labels it otherwise
// or not at all (RDA in C/W, labelled W): a student's sheet reads and
// reasons in it, while the label stays the screen's.
struct FigureUnit {
  std::string_view figure;
  std::string_view unit;
};

struct FormulaText {
  int number;
  std::string_view heading;         // after the clear that starts each pass, before its prompts
  std::string_view directory_line;  // its line in the directory, "\n F9 ->..."
  std::string_view separator;       // before the repeat question
  std::span<const FigureUnit> figure_units = {};
};

struct Formula {
  FormulaText text;
  std::span<const InputField> inputs;  // in the dialogue's order
  // One pass on the values `inputs` gives: its compute and present steps,
  // and its sub-menu.
  void (*pass)(PassInputs& inputs, Screen& screen);
  // The same pass with a book that records it (a TracingBook, or a
  // SheetBook over a student's sheet): the same screen, and every value's
  // definition in the book's recorder.
  void (*traced_pass)(TracingBook& book, PassInputs& inputs, Screen& screen);
  // Its picture step on the values a pass was given; nullptr where the
  // picture needs nothing the screen does not print.
  void (*picture)(const GivenValues& given, PictureValues& values);
  // Its exercise step: one circuit a teacher would set, drawn into `drawn`,
  // and whether it fits the formula's own conditions (a transistor in its
  // active zone); draw_exercise (core/runtime/exercise.h) draws until one
  // does, and checks every figure of its pass. nullptr for a formula
  // without exercises.
  bool (*exercise)(ExerciseDraw& draw, DrawnExercise& drawn) = nullptr;

  int number() const { return text.number; }
};

// One pass of `formula` on values given all at once.
inline void run_pass(const Formula& formula, const GivenValues& given, Screen& screen) {
  GivenInputs inputs(given);
  formula.pass(inputs, screen);
}

// The most inputs a formula has; the dialogue keeps that many values.
inline constexpr std::size_t kMostInputs = 32;

// A pass of a definition with any book.
template <class Definition, class Book>
void pass_with(Book& book, PassInputs& values, Screen& screen) {
  const auto in = Definition::inputs.template take<Definition::template Inputs>(book, values);
  const auto results = Definition::compute(book, in);
  Definition::present(screen, in, results);
  if constexpr (requires { Definition::analyse(book, screen, in, results, values); }) {
    Definition::analyse(book, screen, in, results, values);
  }
}

namespace formula_detail {
template <class Definition>
void plain_pass(PassInputs& values, Screen& screen) {
  PlainBook book;
  pass_with<Definition>(book, values, screen);
}

template <class Definition>
void traced_pass(TracingBook& book, PassInputs& values, Screen& screen) {
  pass_with<Definition>(book, values, screen);
}

template <class Definition>
void plain_picture(const GivenValues& given, PictureValues& pictured) {
  PlainBook book;
  GivenInputs values(given);
  const auto in = Definition::inputs.template take<Definition::template Inputs>(book, values);
  Definition::picture(pictured, in, Definition::compute(book, in));
}

// The definition's exercise step, `exercise(draw, in, later)`, draws the
// inputs with a member into `in` and any other (an analysis's answer and
// value) into `later`; its `fits(in, results, later)` says whether the
// circuit is one to hand out.
template <class Definition>
bool drawn_exercise(ExerciseDraw& draw, DrawnExercise& drawn) {
  constexpr auto& list = Definition::inputs;
  drawn.values.assign(list.fields().size(), Quantity{});
  drawn.answer = 0;
  typename Definition::template Inputs<Quantity> in{};
  Definition::exercise(draw, in, drawn);
  list.put(in, drawn.values);
  PlainBook book;
  return Definition::fits(in, Definition::compute(book, in), drawn);
}
}  // namespace formula_detail

template <class Definition>
constexpr Formula describe(const FormulaText& text) {
  constexpr auto& list = Definition::inputs;
  static_assert(list.fields().size() <= kMostInputs, "the dialogue keeps at most kMostInputs values");
  static_assert(list.members_asked_first(), "an input a pass takes later has no member: the pass takes it itself");
  Formula formula{text, list.fields(), formula_detail::plain_pass<Definition>,
                  formula_detail::traced_pass<Definition>, nullptr, nullptr};
  if constexpr (requires { &Definition::picture; }) formula.picture = formula_detail::plain_picture<Definition>;
  // cppcheck-suppress duplicateCondition
  if constexpr (requires { &Definition::exercise; }) formula.exercise = formula_detail::drawn_exercise<Definition>;
  return formula;
}
