// The figures a student answers on a sheet, and a student's figure read as
// written on paper: a decimal point or comma (in the sheet's style), an SI
// prefix with or without the unit ("0,0214", "21,4 mA", "21.4m", "21.4 µA"),
// or one of the figure's own units ("187,7 K" for ro in kilohms). A bare
// number is in the unit its column names, or else in the figure's first
// unit. A unit that is not the figure's is no value: it is said, never
// taken for another.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/marking/marking.h"
#include "core/runtime/figures.h"
#include "core/runtime/formula.h"
#include "core/runtime/inputs.h"
#include "platform/spreadsheet_numbers.h"

// A figure the screens show that a student works out: its name, the
// figure of its first unit among the collector's, and every unit the
// screens show it in (the first first, each with its factor from the
// first). Its prefixed values scale `base` ("A" for IB in A, mA and uA,
// "ohms" for ro in K), which is `base_factor` times the first unit.
struct AnswerFigure {
  std::string_view name;
  std::size_t first = 0;
  std::vector<UnitScale> scales;
  std::string_view base;
  double base_factor = 1;
  // The unit its screen line labels it with (its prompt's and its
  // column's), where that is not the unit it has (FigureUnit).
  std::string_view label_unit;
  // Per scale: the collector's figure the screen shows it as, or none.
  std::vector<std::size_t> shown_as;
};
inline constexpr std::size_t kNotShown = static_cast<std::size_t>(-1);

// Every figure and verdict any pass of the formula can show, in screen
// order, declared in `figures`: one pass for each analysis an answer can
// choose. With `worked`, the passes are traced, and it tells for each
// figure whether it is computed: not a constant nor an input shown as it is;
// `book_names`, then, the name its book gives each figure, where the screen
// names it otherwise ("DUTY" for "Duty Cicle segun hoja de datos", shown
// as DUTY * 100), else empty.
void declare_figures(const Formula& formula, FigureCollector& figures, std::vector<bool>* worked = nullptr,
                     std::vector<std::string_view>* book_names = nullptr);

// Every figure of `figures` (collected with every scale, declared for every
// pass) that is computed (`worked`, from declare_figures) and is not an
// input shown back nor a verdict, in screen order.
std::vector<AnswerFigure> answer_figures(const FigureCollector& figures, std::span<const InputField> inputs,
                                         const std::vector<bool>& worked, std::span<const FigureUnit> units = {});

// The scale of `figure` a header's unit names ("mA", "uA", "µA", "μA",
// "ohms", "Ω", "%"), compared as headers are; -1 for none.
int scale_named(const AnswerFigure& figure, std::string_view folded_unit);

struct AnswerReading {
  enum class State { Empty, Read, Unread };
  State state = State::Empty;
  float value = 0;        // in the figure's first unit, stored as a typed value is
  std::size_t unit = 0;   // the scale it was written in: its unit typed, or else the column's
  TypedUnit typed;        // its unit as typed; empty for a bare number
  std::string reason;     // for Unread, in a few words where they help
};

// A student's cell or typed answer for `figure`, whose bare numbers are in
// its scale `bare_scale`. Blanks alone are no answer. "Inf", "-Inf" and
// "NaN" are read as the screen writes them, and "∞", "-∞"; a minus sign may
// be written as such (U+2212). A unit is read in any case, whole before a
// prefix ("K/W", then "k" as kilo), but for m and M: milli and mega.
AnswerReading read_answer(std::string_view text, const AnswerFigure& figure, std::size_t bare_scale, DecimalMark mark);
