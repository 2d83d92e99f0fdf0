// Formula 108: sizing the heat sink of a power transistor, from its thermal
// resistances, the temperatures and the power it dissipates.
#include <cmath>

#include "formulas/formulas.h"
#include "shell/dialogue.h"

namespace {

// Watts that one square centimetre of white fin passes to the ambient per
// degree, in the worst condition; double precision.
constexpr double kFin = 0.0025;

}  // namespace

int F108(Console& console) {
  int pass = 1;
  Quantity TJmax, TA, RJA, K, P, RJC, RCD;
  Quantity TJ, PMAX, RDA, AREA, LADO, TC;
  while (pass == 1) {
    console.clrscr();
    console.print("\n\nCALCULO DE DISIPADORES");
    console.print("\n-----------------------------------------------------");
    read_quantity(console, "\nTemperatura de juntura maxima TJmax (C) hoja de datos =", TJmax);
    read_quantity(console, "\nTemperatura ambiente TA (C)=", TA);
    read_quantity(console, "\nResistencia Termica Juntura Ambiente (SD) TJA c/w (hoja de datos) =", RJA);
    read_quantity(console, "\nFactor de seguridad K (0,1- ...0,5-...1)", K);
    read_quantity(console, "\nPotencia disipada por el transistor P (W)=", P);
    read_quantity(console, "\nResistencia Termica Juntura Carcaza RJC c/w (hoja de datos) =", RJC);
    read_quantity(console, "\nResistencia Termica Carcaza Disipador RCD c/w (tabla) =", RCD);

    TJ = TJmax * K;
    PMAX = (TJmax - TA) / RJA;
    // The whole path from junction to ambient at the power P, less the
    // transistor's own junction-to-case and case-to-sink resistances.
    RDA = (TJ - TA) / P - (RJC + RCD);
    AREA = 1 / (RDA * kFin);
    // The square root works in double precision, on the stored area.
    LADO = std::sqrt(static_cast<double>(AREA.stored()));
    // The rise of the case above the ambient: TA is not added.
    TC = (RDA + RCD) * P;

    // The results get a screen of their own, headed like the first.
    console.clrscr();
    console.print("\nCALCULO DE DISIPADORES");
    console.print("\n-----------------------------------------------------");
    printf(console, "\nTJmax =%.2f C", TJmax);
    printf(console, "\nRJA =%.2f C/W", RJA);
    printf(console, "\nPMAX(sin disipador) =%.3f W", PMAX);
    printf(console, "\nFactor de seguridad =%.1f", K);
    printf(console, "\nTJ deseada =%.2f C", TJ);
    printf(console, "\nPTransistor =%.2f W", P);
    printf(console, "\nRJC =%.2f C/W", RJC);
    printf(console, "\nRCD =%.2f C/W", RCD);
    printf(console, "\nRDA (DISIPADOR) =%.2f W", RDA);
    console.print("\nArea Aleta (BLANCA -Peor condicion-) ");
    printf(console, "\nRectangular =%.3f cm2   Lado Aleta cuadrada =%.3f  cm", AREA, LADO);
    printf(console, "\nTemp Carcaza =%.2f C", TC);

    ask_repeat(console, "\n---------------------------------------------------", pass);
  }
  return 0;
}
