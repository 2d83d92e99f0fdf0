// Formula 9: the 555 timer, its monostable pulse width and its astable high
// time, low time, period, frequency and duty cycle.
#include "core/runtime/formula.h"

namespace {

constexpr InputList kInputs{
    bind({"RA", "ohms", "\nRA (ohms)="}, [](auto& in) -> auto& { return in.RA; }),
    bind({"RB", "ohms", "RB (ohms)="}, [](auto& in) -> auto& { return in.RB; }),
    bind({"C", "F", "C (f)="}, [](auto& in) -> auto& { return in.C; }),
};

// Scale factors of the time lines (s, ms, us) and of the frequency line
// (Hz, KHz, MHz). 1000 and 1000000 are exact at any width; 0.001 and
// 0.000001 are not, and are taken in double precision.
constexpr float kMilli = 1000.0f;
constexpr double kMicro = 1000000.0;
constexpr double kKilo = 0.001;
constexpr double kMega = 0.000001;

// Turns the duty fraction into a percentage at print time (exact).
constexpr float kPercent = 100.0f;

// The high time's share of the period, formed for printing only.
constexpr std::string_view kGeneralDuty = "Duty Cicle segun definicion general";

struct Timer {
  template <class N>
  struct Inputs {
    N RA, RB, C;
  };
  static constexpr const auto& inputs = kInputs;

  template <class N>
  struct Results {
    N TMON, TH, TL, TT, F, DUTY;
  };

  template <class Book, class N = typename Book::Number>
  static Results<N> compute(Book& book, const Inputs<N>& in) {
    Results<N> r;
    // 1.1, 0.693 and 1.44 are the data-sheet factors, in double precision.
    // F takes its own 1.44 rather than 1 / TT, so it lies about 0.2 % below
    // the reciprocal of the period, as the data sheet's figure does.
    r.TMON = book.figure("TMON", in.RA * 1.1 * in.C);
    book.slip(r.TMON, "0,693 en vez de 1,1", [&] { return in.RA * 0.693 * in.C; });
    r.TH = book.figure("TH", (in.RA + in.RB) * 0.693 * in.C);
    book.slip(r.TH, "1,1 en vez de 0,693", [&] { return (in.RA + in.RB) * 1.1 * in.C; });
    r.TL = book.figure("TL", in.RB * 0.693 * in.C);
    book.slip(r.TL, "RA en vez de RB", [&] { return in.RA * 0.693 * in.C; });
    r.TT = book.figure("TT", r.TH + r.TL);
    r.F = book.figure("F", 1.44 / ((2 * in.RB + in.RA) * in.C));
    book.route(r.F, [&] { return 1 / r.TT; });
    r.DUTY = book.figure("DUTY", in.RB / (2 * in.RB + in.RA));
    book.route(r.DUTY, [&] { return r.TL / r.TT; });
    book.slip(r.DUTY, "RA y RB cambiadas", [&] { return in.RA / (2 * in.RA + in.RB); });
    book.route(kGeneralDuty, [&] { return r.TH / r.TT * kPercent; });
    return r;
  }

  template <class N>
  static void present(Screen& screen, const Inputs<N>& /*in*/, const Results<N>& r) {
    screen.text("\n               C555 como MONOSTABLE\n");
    show_three_scales(screen, "\nTMON =%f s =%f ms =%f us\n", {"TMON", "s"}, r.TMON, kMilli, kMicro);
    screen.text("\n               C555 como ASTABLE\n");
    show_three_scales(screen, "\nTH =%f s =%f ms =%f us", {"TH", "s"}, r.TH, kMilli, kMicro);
    show_three_scales(screen, "\nTL =%f s =%f ms =%f us", {"TL", "s"}, r.TL, kMilli, kMicro);
    show_three_scales(screen, "\nTT =%f s =%f ms =%f us\n", {"TT", "s"}, r.TT, kMilli, kMicro);
    show_three_scales(screen, "\nF =%f Hz =%f KHz =%f MHz", {"F", "Hz"}, r.F, kKilo, kMega);
    // The data sheet counts the low time, the general definition the high.
    show_line(screen, "\nDuty Cicle =%f porciento (segun hoja de datos)",
              Fig{{"Duty Cicle segun hoja de datos", "porciento"}, r.DUTY * kPercent});
    show_line(screen, "\nDuty Cicle =%f porciento (segun definicion general)",
              Fig{{kGeneralDuty, "porciento"}, (1 - r.DUTY) * kPercent});
  }

  // The exercise a teacher would set: RA and RB of a few kilohms (the data
  // sheet asks 1 kilohm at least) and a capacitor of E6, for an astable
  // between 1 Hz and 100 kHz.
  static void exercise(ExerciseDraw& draw, Inputs<Quantity>& in, DrawnExercise& /*later*/) {
    in.RA = draw.resistor(1000, 100000);
    in.RB = draw.resistor(1000, 100000);
    in.C = draw.capacitor(1e-9f, 1e-5f);
  }
  static bool fits(const Inputs<Quantity>& /*in*/, const Results<Quantity>& r, const DrawnExercise& /*later*/) {
    return r.F >= 1.0f && r.F <= 100000.0f;
  }
};

}  // namespace

extern const Formula F9;
constinit const Formula F9 = describe<Timer>({
    .number = 9,
    .heading = "\n ---------------------------------------------------------"
               "\n               CIRCUITO INTEGRADO 555\n",
    .directory_line = "\n F9 ->Calculo de CI555 Monotable - Astable",
    .separator = "\n----------------------------------------------------------",
});
