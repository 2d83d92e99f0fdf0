// Formula 12: three resistors, the divider R1-R2 alone and then with R3
// connected in parallel with R2.
#include <algorithm>
#include <string_view>

#include "core/runtime/formula.h"

namespace {

constexpr InputList kInputs{
    bind({"V", "V", "\nV (volts)="}, [](auto& in) -> auto& { return in.V; }),
    bind({"R1", "ohms", "R1 (ohms) ="}, [](auto& in) -> auto& { return in.R1; }),
    bind({"R2", "ohms", "R2 (ohms)="}, [](auto& in) -> auto& { return in.R2; }),
    bind({"R3", "ohms", "R3 (omhs)="}, [](auto& in) -> auto& { return in.R3; }),
};

// The single-precision factor of the step-by-step rescaling.
constexpr float kStep = 1000.0f;

// Units and value literal of a line in three scales.
struct RescaledUnits {
  const char* first_unit;
  FormatString<double> value;
  const char* second_unit;
  const char* third_unit;
};

// A unit as the line shows it, without the blank before it.
std::string_view unit_word(const char* text) { return std::string_view(text).substr(text[0] == ' ' ? 1 : 0); }

// This module rescales the quantity itself, rounding to single precision at
// each step, so its figures can differ in the last digits from exact
// multiples of the value in the first unit. Nothing reads the rescaled
// values, so a copy is rescaled and the stored result left as computed.
template <class N>
void show_rescaled(Screen& screen, FormatString<double> head, const Label& label, N q, const RescaledUnits& scales) {
  show_line(screen, head, Fig{label, q});
  screen.text(scales.first_unit);
  q = q * kStep;
  show_line(screen, scales.value, Copy{q, unit_word(scales.second_unit)});
  screen.text(scales.second_unit);
  q = q * kStep;
  show_line(screen, scales.value, Copy{q, unit_word(scales.third_unit)});
  screen.text(scales.third_unit);
}

struct ThreeResistors {
  template <class N>
  struct Inputs {
    N V, R1, R2, R3;
  };
  static constexpr const auto& inputs = kInputs;

  template <class N>
  struct Results {
    N VAB, IT, PR1, PR2, RP, VAB2, I1M, I2M, I3M, PR1M, PR2M, PR3M;
  };

  template <class Book, class N = typename Book::Number>
  static Results<N> compute(Book& book, const Inputs<N>& in) {
    Results<N> r;
    r.VAB = book.figure("VAB", in.V * in.R2 / (in.R1 + in.R2));
    book.slip(r.VAB, "R1 en vez de R2", [&] { return in.V * in.R1 / (in.R1 + in.R2); });
    r.IT = book.figure("IT", r.VAB / in.R2);
    book.route(r.IT, [&] { return (in.V - r.VAB) / in.R1; });
    r.PR1 = book.figure("PR1", (in.V - r.VAB) * (in.V - r.VAB) / in.R1);
    book.route(r.PR1, [&] { return r.IT * r.IT * in.R1; });
    book.route(r.PR1, [&] { return (in.V - r.VAB) * r.IT; });
    book.slip(r.PR1, "R2 en vez de R1", [&] { return (in.V - r.VAB) * (in.V - r.VAB) / in.R2; });
    r.PR2 = book.figure("PR2", r.VAB * r.VAB / in.R2);
    book.route(r.PR2, [&] { return r.IT * r.IT * in.R2; });
    book.route(r.PR2, [&] { return r.VAB * r.IT; });
    r.RP = book.figure("RP", 1 / (1 / in.R2 + 1 / in.R3));
    r.VAB2 = book.figure("VAB2", in.V * r.RP / (in.R1 + r.RP));
    r.I1M = book.figure("I1M", in.V / (in.R1 + r.RP));
    book.route(r.I1M, [&] { return (in.V - r.VAB2) / in.R1; });
    r.I2M = book.figure("I2M", r.VAB2 / in.R2);
    book.slip(r.I2M, "R3 en vez de R2", [&] { return r.VAB2 / in.R3; });
    r.I3M = book.figure("I3M", r.VAB2 / in.R3);
    book.slip(r.I3M, "R2 en vez de R3", [&] { return r.VAB2 / in.R2; });
    // The current that leaves R1 is the sum of those through R2 and R3.
    book.route(r.I1M, [&] { return r.I2M + r.I3M; });
    r.PR1M = book.figure("PR1M", (in.V - r.VAB2) * (in.V - r.VAB2) / in.R1);
    book.route(r.PR1M, [&] { return r.I1M * r.I1M * in.R1; });
    book.route(r.PR1M, [&] { return (in.V - r.VAB2) * r.I1M; });
    r.PR2M = book.figure("PR2M", r.VAB2 * r.VAB2 / in.R2);
    book.route(r.PR2M, [&] { return r.I2M * r.I2M * in.R2; });
    book.route(r.PR2M, [&] { return r.VAB2 * r.I2M; });
    r.PR3M = book.figure("PR3M", r.VAB2 * r.VAB2 / in.R3);
    book.route(r.PR3M, [&] { return r.I3M * r.I3M * in.R3; });
    book.route(r.PR3M, [&] { return r.VAB2 * r.I3M; });
    return r;
  }

  template <class N>
  static void present(Screen& screen, const Inputs<N>& /*in*/, const Results<N>& r) {
    const RescaledUnits amps{" A", " =%f", " mA", " uA"};
    const RescaledUnits watts{" W", " =%f", " mW", " uW"};
    const RescaledUnits volts_m{" V", "=%f", " mV", " uV"};
    const RescaledUnits amps_m{" A", "=%f", " mA", "uA"};
    const RescaledUnits watts_m{" W", "=%f", " mW", "uW"};
    show_line(screen, "\nVAB =%f", Fig{{"VAB", "V"}, r.VAB});
    screen.text(" V");
    show_rescaled(screen, "\nIT =%f", {"IT", "A"}, r.IT, amps);
    show_rescaled(screen, "\nPR1 =%f", {"PR1", "W"}, r.PR1, watts);
    show_rescaled(screen, "\nPR2 =%f", {"PR2", "W"}, r.PR2, watts);
    show_line(screen, "\nRP =%f", Fig{{"RP", "ohms"}, r.RP});
    screen.text(" ohms");
    show_rescaled(screen, "\nVAB2 =%f", {"VAB2", "V"}, r.VAB2, volts_m);
    show_rescaled(screen, "\nI1M =%f", {"I1M", "A"}, r.I1M, amps_m);
    show_rescaled(screen, "\nI2M =%f", {"I2M", "A"}, r.I2M, amps_m);
    show_rescaled(screen, "\nI3M =%f", {"I3M", "A"}, r.I3M, amps_m);
    show_rescaled(screen, "\nPR1M =%f", {"PR1M", "W"}, r.PR1M, watts_m);
    show_rescaled(screen, "\nPR2M =%f", {"PR2M", "W"}, r.PR2M, watts_m);
    show_rescaled(screen, "\nPR3M =%f", {"PR3M", "W"}, r.PR3M, watts_m);
  }

  // The exercise a teacher would set: a supply as sold and three resistors
  // of a few kilohms, each within a quarter watt before and after R3 is
  // connected.
  static void exercise(ExerciseDraw& draw, Inputs<Quantity>& in, DrawnExercise& /*later*/) {
    in.V = draw.supply(5, 24);
    in.R1 = draw.resistor(1000, 47000);
    in.R2 = draw.resistor(1000, 47000);
    in.R3 = draw.resistor(1000, 47000);
  }
  static bool fits(const Inputs<Quantity>& /*in*/, const Results<Quantity>& r, const DrawnExercise& /*later*/) {
    constexpr float kRating = 0.25f;
    const auto powers = {r.PR1, r.PR2, r.PR1M, r.PR2M, r.PR3M};
    return std::all_of(powers.begin(), powers.end(), [](const Quantity& power) { return power <= kRating; });
  }
};

}  // namespace

extern const Formula F12;
constinit const Formula F12 = describe<ThreeResistors>({
    .number = 12,
    .heading = "\n",
    .directory_line = "\n F12 ->Problema de las 3 Resistencias",
    .separator = "\n-----------------------------------------------",
});
