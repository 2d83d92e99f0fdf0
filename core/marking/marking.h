// Marking a student's figure. Each figure the student gives is, tried in
// this order:
//
//   bien        the program's figure within the tolerance, or the screen's
//               own text of it in any of its units (two significant digits
//               at least), or worked right from the student's own figures,
//               all bien, by its definition or another right route;
//   arrastrado  worked right from the student's own figures, by any route,
//               at least one of them mal or arrastrado: "de IB, IC" names
//               the mal figures it comes from;
//   mal         with the likely slip when one fits:
//                 fórmula: sin (1 + B) en RE   a common slip of the formula's
//                 escala: en uA, no en mA      right in another unit
//                 coma: 10 veces               the decimal point off (100
//                                              veces, 0,1 veces, 0,01 veces)
//                 signo: el opuesto            the opposite sign
//   sin valor   not marked: the program's figure has no value ("sin valor:
//               0/0").
//
// The tolerance is relative, and decided on the decimal written: |s - v| <=
// P % of |v|. Where v is 0, or smaller than 2^-20 of its definition worked
// with the absolute values of its terms (what is left of a cancellation),
// it is P % of that absolute evaluation. An infinity takes only itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/marking/tolerance.h"
#include "core/numbers/trace.h"

enum class Mark : std::uint8_t { Bien, Arrastrado, Mal, SinValor };
// "bien", "arrastrado", "mal"; empty for a figure left unmarked.
std::string_view mark_word(Mark mark);

inline constexpr double kDefaultTolerance = 0.01;
// The tolerance as a fraction from a percentage P, 0 < P <= 50; nothing
// for any other P.
std::optional<double> tolerance_from_percent(double percent);

// A unit a figure is shown in, and what the figure in its first unit is
// multiplied by to be in it, 10^power: {"A", 1, 0}, {"mA", 1000, 3},
// {"uA", 1000000, 6}. The first of a figure's scales is its own unit.
struct UnitScale {
  std::string_view unit;
  double factor;
  int power;
};

// A unit as a student typed it, its prefix and its unit ("k" and "Ω" of
// "188000 kΩ", for the scale K), each as the reader spells it; empty where
// no unit was typed.
struct TypedUnit {
  std::string_view prefix;
  std::string_view unit;
};

// A student's figure as written: the decimal, in the figure's first unit,
// and the scale it was written in (its unit typed, or its column's, or the
// first for a bare number), with the unit as typed.
struct WrittenFigure {
  float value = 0;  // as read, in the first unit: Inf, -Inf and NaN too
  WrittenDecimal decimal;
  std::size_t unit = 0;
  TypedUnit typed;
};
// The figure read as `value`, written in scale `unit`, typed as `typed`.
WrittenFigure written_figure(float value, std::size_t unit, TypedUnit typed = {});

// Whether the student's figure is t, within the tolerance of t or of
// `least_reference`, whichever is larger; an infinity or NaN only matches
// itself.
bool figure_matches(const WrittenFigure& student, double t, double least_reference, double tolerance);
// Whether a figure read as `value` is so plainly within the tolerance of a
// finite t that its decimal, which lies within half a unit in the float's
// last place of it, matches too.
bool plainly_matches(float value, double t, double tolerance);

// A slip of writing, or of sign, that takes t to the student's figure: a
// reason of its own ("coma: 10 veces", "signo: el opuesto"), or for a slip
// of scale the unit where the number is right and the unit as the student
// wrote it; and for a slip of writing (escala, coma) the value the student
// meant, in the first unit. Within the tolerance of t alone: a figure that
// vanishes (0, or what is left of a cancellation) is right in every smaller
// unit, and no slip is told of it.
struct Slip {
  std::string_view reason;      // empty for a slip of scale
  std::string_view right_unit;  // a slip of scale: where the number is right
  TypedUnit written;            // and the unit it was written in
  std::optional<float> meant;
};
std::optional<Slip> slip_to(const WrittenFigure& student, double t, double tolerance, std::span<const UnitScale> scales);
// The reason told of a slip: "escala: en uA, no en mA" for one of scale.
std::string reason_of(const Slip& slip);

// Why a figure of `pass` has no value: "0/0", "Inf - Inf", "0 * Inf",
// "raíz de un negativo", from the operation that first gave NaN.
std::string why_no_value(const Recorder& pass, NodeId figure);

// The definition of `figure` worked with the absolute values of its terms
// (every figure it reads at its absolute value).
double absolute_evaluation(const Recorder& pass, NodeId figure);
