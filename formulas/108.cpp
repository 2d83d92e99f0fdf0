// Formula 108: sizing the heat sink of a power transistor, from its thermal
// resistances, the temperatures and the power it dissipates.
#include <cmath>
#include <iterator>

#include "core/dialogue.h"
#include "formulas/formulas.h"

namespace {

constexpr InputField kInputs[] = {
    {"TJmax", "C", "\nTemperatura de juntura maxima TJmax (C) hoja de datos ="},
    {"TA", "C", "\nTemperatura ambiente TA (C)="},
    {"RJA", "C/W", "\nResistencia Termica Juntura Ambiente (SD) TJA c/w (hoja de datos) ="},
    {"K", "", "\nFactor de seguridad K (0,1- ...0,5-...1)"},
    {"P", "W", "\nPotencia disipada por el transistor P (W)="},
    {"RJC", "C/W", "\nResistencia Termica Juntura Carcaza RJC c/w (hoja de datos) ="},
    {"RCD", "C/W", "\nResistencia Termica Carcaza Disipador RCD c/w (tabla) ="},
};

// In the order of kInputs.
struct Inputs {
  Quantity TJmax, TA, RJA, K, P, RJC, RCD;
};
static_assert(sizeof(Inputs) == std::size(kInputs) * sizeof(Quantity));

struct Results {
  Quantity TJ, PMAX, RDA, AREA, LADO, TC;
};

// Watts that one square centimetre of white fin passes to the ambient per
// degree, in the worst condition; double precision.
constexpr double kFin = 0.0025;

Results compute(const Inputs& in) {
  Results r;
  r.TJ = in.TJmax * in.K;
  r.PMAX = (in.TJmax - in.TA) / in.RJA;
  // The whole path from junction to ambient at the power P, less the
  // transistor's own junction-to-case and case-to-sink resistances.
  r.RDA = (r.TJ - in.TA) / in.P - (in.RJC + in.RCD);
  r.AREA = 1 / (r.RDA * kFin);
  // The square root works in double precision, on the stored area.
  r.LADO = std::sqrt(static_cast<double>(r.AREA.stored()));
  // The rise of the case above the ambient: TA is not added.
  r.TC = (r.RDA + in.RCD) * in.P;
  return r;
}

// The results get a screen of their own, headed like the first.
void present(Screen& screen, const Inputs& in, const Results& r) {
  screen.clear();
  screen.text("\nCALCULO DE DISIPADORES");
  screen.text("\n-----------------------------------------------------");
  printf(screen, "\nTJmax =%.2f C", Fig{{"TJmax", "C"}, in.TJmax});
  printf(screen, "\nRJA =%.2f C/W", Fig{{"RJA", "C/W"}, in.RJA});
  printf(screen, "\nPMAX(sin disipador) =%.3f W", Fig{{"PMAX", "W"}, r.PMAX});
  printf(screen, "\nFactor de seguridad =%.1f", Fig{{"Factor de seguridad", ""}, in.K});
  printf(screen, "\nTJ deseada =%.2f C", Fig{{"TJ deseada", "C"}, r.TJ});
  printf(screen, "\nPTransistor =%.2f W", Fig{{"PTransistor", "W"}, in.P});
  printf(screen, "\nRJC =%.2f C/W", Fig{{"RJC", "C/W"}, in.RJC});
  printf(screen, "\nRCD =%.2f C/W", Fig{{"RCD", "C/W"}, in.RCD});
  printf(screen, "\nRDA (DISIPADOR) =%.2f W", Fig{{"RDA", "W"}, r.RDA});
  screen.text("\nArea Aleta (BLANCA -Peor condicion-) ");
  printf(screen, "\nRectangular =%.3f cm2   Lado Aleta cuadrada =%.3f  cm", Fig{{"Rectangular", "cm2"}, r.AREA},
         Fig{{"Lado Aleta cuadrada", "cm"}, r.LADO});
  printf(screen, "\nTemp Carcaza =%.2f C", Fig{{"Temp Carcaza", "C"}, r.TC});
}

// The picture's ladder of temperatures, from the ambient up the path of P:
// the sink, RDA P above TA, and the case, whose rise above TA the screen
// shows as Temp Carcaza. Written with the screen's two decimals.
void picture(Screen& screen, const Inputs& in, const Results& r) {
  const Quantity TD = in.TA + r.RDA * in.P;
  const Quantity TCase = in.TA + r.TC;
  screen.picture_value({{"TD", "C"}, static_cast<double>(TD), 2});
  screen.picture_value({{"TC", "C"}, static_cast<double>(TCase), 2});
}

void run_pass(const PassValues& values, Screen& screen) {
  report_inputs(screen, kInputs, values.quantities);
  const Inputs in = make_inputs<Inputs>(values.quantities);
  const Results r = compute(in);
  present(screen, in, r);
  if (screen.draws_pictures()) picture(screen, in, r);
}

}  // namespace

const TableFormula kTable108{108, kInputs, run_pass};

int F108(Console& console, Screen& screen) {
  int pass = 1;
  Quantity values[std::size(kInputs)];
  while (pass == 1) {
    console.clrscr();
    console.print("\n\nCALCULO DE DISIPADORES");
    console.print("\n-----------------------------------------------------");
    read_inputs(console, kInputs, values);
    run_pass({values, 0}, screen);
    screen.pass_done();
    ask_repeat(console, "\n---------------------------------------------------", pass);
  }
  return 0;
}
