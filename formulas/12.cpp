// Formula 12: three resistors, the divider R1-R2 alone and then with R3
// connected in parallel with R2.
#include "formulas/formulas.h"
#include "shell/dialogue.h"

namespace {

// The single-precision factor of the step-by-step rescaling.
constexpr float kStep = 1000.0f;

// Units and value literal of a line in three scales.
struct Scales {
  const char* first_unit;
  FormatString<double> value;
  const char* second_unit;
  const char* third_unit;
};

// This module rescales the stored quantity itself, rounding to single
// precision at each step, so its figures can differ in the last digits from
// exact multiples of the value in the first unit.
void show_rescaled(Console& console, FormatString<double> head, Quantity& q, const Scales& scales) {
  printf(console, head, q);
  console.print(scales.first_unit);
  q = q * kStep;
  printf(console, scales.value, q);
  console.print(scales.second_unit);
  q = q * kStep;
  printf(console, scales.value, q);
  console.print(scales.third_unit);
}

}  // namespace

int F12(Console& console) {
  int pass = 1;
  Quantity V, R1, R2, R3;
  Quantity VAB, IT, PR1, PR2, RP, VAB2, I1M, I2M, I3M, PR1M, PR2M, PR3M;
  while (pass == 1) {
    console.clrscr();
    console.print("\n");
    read_quantity(console, "\nV (volts)=", V);
    read_quantity(console, "R1 (ohms) =", R1);
    read_quantity(console, "R2 (ohms)=", R2);
    read_quantity(console, "R3 (omhs)=", R3);

    VAB = V * R2 / (R1 + R2);
    IT = VAB / R2;
    PR1 = (V - VAB) * (V - VAB) / R1;
    PR2 = VAB * VAB / R2;
    RP = 1 / (1 / R2 + 1 / R3);
    VAB2 = V * RP / (R1 + RP);
    I1M = V / (R1 + RP);
    I2M = VAB2 / R2;
    I3M = VAB2 / R3;
    PR1M = (V - VAB2) * (V - VAB2) / R1;
    PR2M = VAB2 * VAB2 / R2;
    PR3M = VAB2 * VAB2 / R3;

    const Scales amps{" A", " =%f", " mA", " uA"};
    const Scales watts{" W", " =%f", " mW", " uW"};
    const Scales volts_m{" V", "=%f", " mV", " uV"};
    const Scales amps_m{" A", "=%f", " mA", "uA"};
    const Scales watts_m{" W", "=%f", " mW", "uW"};
    printf(console, "\nVAB =%f", VAB);
    console.print(" V");
    show_rescaled(console, "\nIT =%f", IT, amps);
    show_rescaled(console, "\nPR1 =%f", PR1, watts);
    show_rescaled(console, "\nPR2 =%f", PR2, watts);
    printf(console, "\nRP =%f", RP);
    console.print(" ohms");
    show_rescaled(console, "\nVAB2 =%f", VAB2, volts_m);
    show_rescaled(console, "\nI1M =%f", I1M, amps_m);
    show_rescaled(console, "\nI2M =%f", I2M, amps_m);
    show_rescaled(console, "\nI3M =%f", I3M, amps_m);
    show_rescaled(console, "\nPR1M =%f", PR1M, watts_m);
    show_rescaled(console, "\nPR2M =%f", PR2M, watts_m);
    show_rescaled(console, "\nPR3M =%f", PR3M, watts_m);

    ask_repeat(console, "\n-----------------------------------------------", pass);
  }
  return 0;
}
