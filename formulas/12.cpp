// Formula 12: three resistors, the divider R1-R2 alone and then with R3
// connected in parallel with R2.
#include <iterator>

#include "core/dialogue.h"
#include "formulas/formulas.h"

namespace {

constexpr InputField kInputs[] = {
    {"V", "V", "\nV (volts)="},
    {"R1", "ohms", "R1 (ohms) ="},
    {"R2", "ohms", "R2 (ohms)="},
    {"R3", "ohms", "R3 (omhs)="},
};

// In the order of kInputs.
struct Inputs {
  Quantity V, R1, R2, R3;
};
static_assert(sizeof(Inputs) == std::size(kInputs) * sizeof(Quantity));

struct Results {
  Quantity VAB, IT, PR1, PR2, RP, VAB2, I1M, I2M, I3M, PR1M, PR2M, PR3M;
};

Results compute(const Inputs& in) {
  Results r;
  r.VAB = in.V * in.R2 / (in.R1 + in.R2);
  r.IT = r.VAB / in.R2;
  r.PR1 = (in.V - r.VAB) * (in.V - r.VAB) / in.R1;
  r.PR2 = r.VAB * r.VAB / in.R2;
  r.RP = 1 / (1 / in.R2 + 1 / in.R3);
  r.VAB2 = in.V * r.RP / (in.R1 + r.RP);
  r.I1M = in.V / (in.R1 + r.RP);
  r.I2M = r.VAB2 / in.R2;
  r.I3M = r.VAB2 / in.R3;
  r.PR1M = (in.V - r.VAB2) * (in.V - r.VAB2) / in.R1;
  r.PR2M = r.VAB2 * r.VAB2 / in.R2;
  r.PR3M = r.VAB2 * r.VAB2 / in.R3;
  return r;
}

// The single-precision factor of the step-by-step rescaling.
constexpr float kStep = 1000.0f;

// Units and value literal of a line in three scales.
struct Scales {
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
void show_rescaled(Screen& screen, FormatString<double> head, const Label& label, Quantity q, const Scales& scales) {
  printf(screen, head, Fig{label, q});
  screen.text(scales.first_unit);
  q = q * kStep;
  printf(screen, scales.value, Copy{q, unit_word(scales.second_unit)});
  screen.text(scales.second_unit);
  q = q * kStep;
  printf(screen, scales.value, Copy{q, unit_word(scales.third_unit)});
  screen.text(scales.third_unit);
}

void present(Screen& screen, const Results& r) {
  const Scales amps{" A", " =%f", " mA", " uA"};
  const Scales watts{" W", " =%f", " mW", " uW"};
  const Scales volts_m{" V", "=%f", " mV", " uV"};
  const Scales amps_m{" A", "=%f", " mA", "uA"};
  const Scales watts_m{" W", "=%f", " mW", "uW"};
  printf(screen, "\nVAB =%f", Fig{{"VAB", "V"}, r.VAB});
  screen.text(" V");
  show_rescaled(screen, "\nIT =%f", {"IT", "A"}, r.IT, amps);
  show_rescaled(screen, "\nPR1 =%f", {"PR1", "W"}, r.PR1, watts);
  show_rescaled(screen, "\nPR2 =%f", {"PR2", "W"}, r.PR2, watts);
  printf(screen, "\nRP =%f", Fig{{"RP", "ohms"}, r.RP});
  screen.text(" ohms");
  show_rescaled(screen, "\nVAB2 =%f", {"VAB2", "V"}, r.VAB2, volts_m);
  show_rescaled(screen, "\nI1M =%f", {"I1M", "A"}, r.I1M, amps_m);
  show_rescaled(screen, "\nI2M =%f", {"I2M", "A"}, r.I2M, amps_m);
  show_rescaled(screen, "\nI3M =%f", {"I3M", "A"}, r.I3M, amps_m);
  show_rescaled(screen, "\nPR1M =%f", {"PR1M", "W"}, r.PR1M, watts_m);
  show_rescaled(screen, "\nPR2M =%f", {"PR2M", "W"}, r.PR2M, watts_m);
  show_rescaled(screen, "\nPR3M =%f", {"PR3M", "W"}, r.PR3M, watts_m);
}

void run_pass(const PassValues& values, Screen& screen) {
  report_inputs(screen, kInputs, values.quantities);
  present(screen, compute(make_inputs<Inputs>(values.quantities)));
}

}  // namespace

const TableFormula kTable12{12, kInputs, run_pass};

int F12(Console& console, Screen& screen) {
  int pass = 1;
  Quantity values[std::size(kInputs)];
  while (pass == 1) {
    console.clrscr();
    console.print("\n");
    read_inputs(console, kInputs, values);
    run_pass({values, 0}, screen);
    screen.pass_done();
    ask_repeat(console, "\n-----------------------------------------------", pass);
  }
  return 0;
}
