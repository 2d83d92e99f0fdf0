// Formula 9: the 555 timer, its monostable pulse width and its astable high
// time, low time, period, frequency and duty cycle.
#include "formulas/formulas.h"
#include "shell/dialogue.h"

namespace {

// Scale factors of the time lines (s, ms, us) and of the frequency line
// (Hz, KHz, MHz). 1000 and 1000000 are exact at any width; 0.001 and
// 0.000001 are not, and are taken in double precision.
constexpr float kMilli = 1000.0f;
constexpr double kMicro = 1000000.0;
constexpr double kKilo = 0.001;
constexpr double kMega = 0.000001;

// Turns the duty fraction into a percentage at print time (exact).
constexpr float kPercent = 100.0f;

}  // namespace

int F9(Console& console) {
  int pass = 1;
  Quantity RA, RB, C;
  Quantity TMON, TH, TL, TT, F, DUTY;
  while (pass == 1) {
    console.clrscr();
    console.print("\n ---------------------------------------------------------");
    console.print("\n               CIRCUITO INTEGRADO 555\n");
    read_quantity(console, "\nRA (ohms)=", RA);
    read_quantity(console, "RB (ohms)=", RB);
    read_quantity(console, "C (f)=", C);

    // 1.1, 0.693 and 1.44 are the data-sheet factors, in double precision.
    // F takes its own 1.44 rather than 1 / TT, so it lies about 0.2 % below
    // the reciprocal of the period, as the data sheet's figure does.
    TMON = RA * 1.1 * C;
    TH = (RA + RB) * 0.693 * C;
    TL = RB * 0.693 * C;
    TT = TH + TL;
    F = 1.44 / ((2 * RB + RA) * C);
    DUTY = RB / (2 * RB + RA);

    console.print("\n               C555 como MONOSTABLE\n");
    show_three_scales(console, "\nTMON =%f s =%f ms =%f us\n", TMON, kMilli, kMicro);
    console.print("\n               C555 como ASTABLE\n");
    show_three_scales(console, "\nTH =%f s =%f ms =%f us", TH, kMilli, kMicro);
    show_three_scales(console, "\nTL =%f s =%f ms =%f us", TL, kMilli, kMicro);
    show_three_scales(console, "\nTT =%f s =%f ms =%f us\n", TT, kMilli, kMicro);
    show_three_scales(console, "\nF =%f Hz =%f KHz =%f MHz", F, kKilo, kMega);
    // The data sheet counts the low time, the general definition the high.
    printf(console, "\nDuty Cicle =%f porciento (segun hoja de datos)", DUTY * kPercent);
    printf(console, "\nDuty Cicle =%f porciento (segun definicion general)", (1 - DUTY) * kPercent);

    ask_repeat(console, "\n----------------------------------------------------------", pass);
  }
  return 0;
}
