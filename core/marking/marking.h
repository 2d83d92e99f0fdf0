// Marking a student's sheet. Each figure the student gives is `bien` when
// it is the program's figure v within the tolerance, `arrastrado` when it is
// not but is the figure v' recomputed from the student's own earlier figures
// (an error carried forward, not made here), and `mal` otherwise, with the
// likely slip when one fits:
//
//   escala: en mA, no en A    the value in another of the figure's units
//   coma: 10 veces            the decimal point off (100 veces, 0,1 veces,
//                             0,01 veces)
//   signo: el opuesto         the opposite sign
//   de IB, IC                 (arrastrado) the wrong figures it came from
//
// The tolerance is relative: |s - v| <= tol |v|, so a figure that is
// exactly 0 takes only 0; an infinite or NaN figure takes only the same.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers/trace.h"

enum class Mark : std::uint8_t { bien, arrastrado, mal };
std::string_view mark_word(Mark mark);

inline constexpr double kDefaultTolerance = 0.01;
// The tolerance as a fraction from a percentage P, 0 < P <= 50; nothing
// for any other P.
std::optional<double> tolerance_from_percent(double percent);

// A unit a figure is shown in, and what the figure in its first unit is
// multiplied by to be in it: {"A", 1}, {"mA", 1000}, {"uA", 1000000}.
// The first of a figure's scales is its own unit.
struct UnitScale {
  std::string_view unit;
  double factor;
};

struct FigureMark {
  Mark mark;
  std::string reason;  // empty for bien, and for a mal with no likely slip
};

// The mark of the student's value s of a figure whose value is v, and v'
// from the student's earlier figures, all in the figure's first unit. An
// arrastrado mark's reason is the sheet's to name (SheetMarker).
FigureMark mark_figure(float program, float carried, float student, double tolerance,
                       std::span<const UnitScale> scales);

// The figures the value of `start` reads, however indirectly, `start`
// itself included when it is one, in definition order.
std::vector<NodeId> figures_read(const Recorder& pass, NodeId start);
