// Formula 9: the 555 timer, its monostable pulse width and its astable high
// time, low time, period, frequency and duty cycle.
#include <iterator>

#include "core/dialogue.h"
#include "formulas/formulas.h"

namespace {

constexpr InputField kInputs[] = {
    {"RA", "ohms", "\nRA (ohms)="},
    {"RB", "ohms", "RB (ohms)="},
    {"C", "F", "C (f)="},
};

// In the order of kInputs.
struct Inputs {
  Quantity RA, RB, C;
};
static_assert(sizeof(Inputs) == std::size(kInputs) * sizeof(Quantity));

struct Results {
  Quantity TMON, TH, TL, TT, F, DUTY;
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

Results compute(const Inputs& in) {
  Results r;
  // 1.1, 0.693 and 1.44 are the data-sheet factors, in double precision.
  // F takes its own 1.44 rather than 1 / TT, so it lies about 0.2 % below
  // the reciprocal of the period, as the data sheet's figure does.
  r.TMON = in.RA * 1.1 * in.C;
  r.TH = (in.RA + in.RB) * 0.693 * in.C;
  r.TL = in.RB * 0.693 * in.C;
  r.TT = r.TH + r.TL;
  r.F = 1.44 / ((2 * in.RB + in.RA) * in.C);
  r.DUTY = in.RB / (2 * in.RB + in.RA);
  return r;
}

void present(Screen& screen, const Results& r) {
  screen.text("\n               C555 como MONOSTABLE\n");
  show_three_scales(screen, "\nTMON =%f s =%f ms =%f us\n", {"TMON", "s"}, r.TMON, kMilli, kMicro);
  screen.text("\n               C555 como ASTABLE\n");
  show_three_scales(screen, "\nTH =%f s =%f ms =%f us", {"TH", "s"}, r.TH, kMilli, kMicro);
  show_three_scales(screen, "\nTL =%f s =%f ms =%f us", {"TL", "s"}, r.TL, kMilli, kMicro);
  show_three_scales(screen, "\nTT =%f s =%f ms =%f us\n", {"TT", "s"}, r.TT, kMilli, kMicro);
  show_three_scales(screen, "\nF =%f Hz =%f KHz =%f MHz", {"F", "Hz"}, r.F, kKilo, kMega);
  // The data sheet counts the low time, the general definition the high.
  printf(screen, "\nDuty Cicle =%f porciento (segun hoja de datos)",
         Fig{{"Duty Cicle segun hoja de datos", "porciento"}, r.DUTY * kPercent});
  printf(screen, "\nDuty Cicle =%f porciento (segun definicion general)",
         Fig{{"Duty Cicle segun definicion general", "porciento"}, (1 - r.DUTY) * kPercent});
}

void run_pass(const PassValues& values, Screen& screen) {
  report_inputs(screen, kInputs, values.quantities);
  present(screen, compute(make_inputs<Inputs>(values.quantities)));
}

}  // namespace

const TableFormula kTable9{9, kInputs, run_pass};

int F9(Console& console, Screen& screen) {
  int pass = 1;
  Quantity values[std::size(kInputs)];
  while (pass == 1) {
    console.clrscr();
    console.print("\n ---------------------------------------------------------");
    console.print("\n               CIRCUITO INTEGRADO 555\n");
    read_inputs(console, kInputs, values);
    run_pass({values, 0}, screen);
    screen.pass_done();
    ask_repeat(console, "\n----------------------------------------------------------", pass);
  }
  return 0;
}
