// Formula 71: the two-transistor battery charger, with the saturation of
// transistor 2 with the battery in place and its cut-off without it.
#include "formulas/formulas.h"
#include "shell/dialogue.h"

namespace {

// Transistor 2 saturates only when the active-zone current would exceed the
// current its collector circuit can carry; both are compared as stored.
void show_saturation_verdict(Console& console, Quantity IC2, Quantity IC2MAX) {
  if (IC2 > IC2MAX) {
    console.print("\n**TRANSISTOR 2 ESTA SATURADO**");
  } else {
    console.print("\n**ATENCION ** TRANSISTOR 2 NO ESTA SATURADO");
  }
}

// Without the battery, transistor 2 is cut off when the emitter of
// transistor 1 stays below the base-emitter drop VBE of transistor 2.
void show_cutoff_verdict(Console& console, Quantity VELA, Quantity VBE) {
  if (VELA < VBE) {
    printf(console, "\nVELA =%f V **TRANSISTOR 2 CORTADO SIN PILA**", VELA);
  } else {
    console.print("\n**ATENCION** TBJ2 NO ESTA CORTADO SIN PILA");
  }
}

}  // namespace

int F71(Console& console) {
  int pass = 1;
  // Both are single precision: the cut-off verdict compares the stored VELA
  // with this VBE, not with a double 0.7.
  const Quantity VBE = 0.7f;
  const Quantity VCE2 = 0.1f;
  Quantity RE, RB2, V, RB1, RAJ, B1, B2, VLED, RC2;
  Quantity RTH, VTH, IB1, IC1, IE1, VE1, IB2, IC2, IC2MAX;
  Quantity PRB1, PRAJ, PRE, PRB2, PRC2, PTBJ1, VELA;
  while (pass == 1) {
    console.clrscr();
    console.print("\n\nCARGADOR DE PILAS\n");
    console.print("-----------------------------------------------------");
    read_quantity(console, "\nRE(ohms) =", RE);
    read_quantity(console, "RB2(ohms) =", RB2);
    read_quantity(console, "ALIMENTACION V(volts) =", V);
    read_quantity(console, "RB1(ohms) =", RB1);
    read_quantity(console, "VALOR DE AJUSTE DE RAJ(ohms) =", RAJ);
    read_quantity(console, "B1 =", B1);
    read_quantity(console, "B2 =", B2);
    read_quantity(console, "VLED(volts) =", VLED);
    read_quantity(console, "RC2(ohms) =", RC2);

    // The emitter node of transistor 1 as its Thevenin equivalent; the
    // numerator V - VBE - VTH is formed again in VELA, never stored.
    RTH = RE * RB2 / (RE + RB2);
    VTH = VBE * RE / (RE + RB2);
    IB1 = (V - VBE - VTH) / (RB1 + RAJ + (B1 + 1) * RTH);
    IC1 = B1 * IB1;
    IE1 = (B1 + 1) * IB1;
    VE1 = IE1 * RTH + VTH;
    IB2 = (VE1 - VBE) / RB2;
    IC2 = B2 * IB2;
    IC2MAX = (V - VLED - VCE2) / RC2;
    PRB1 = RB1 * IB1 * IB1;
    PRAJ = RAJ * IB1 * IB1;
    PRE = VE1 * VE1 / RE;
    PRB2 = RB2 * IB2 * IB2;
    // RC2 is rated at the saturation current, whatever the verdict.
    PRC2 = RC2 * IC2MAX * IC2MAX;
    // The battery taken as a wire.
    PTBJ1 = (V - VE1) * IC1;
    // No battery: the whole base current of transistor 1 leaves by its emitter.
    VELA = (V - VBE - VTH) / (RB1 + RAJ + RTH) * RTH + VTH;

    show_two_scales(console, "\nIB1 =%f A =%f mA", IB1);
    // VCE1 is shown with the battery taken as a wire and is not kept.
    show_two_scales(console, "\nIC1 =%f A =%f mA    VCE1 =%f V (Con pila=cable)", IC1, Plain{V - VE1});
    show_two_scales(console, "\nIE1 =%f A =%f mA", IE1);
    show_two_scales(console, "\nVE1 = %f V =%f mV", VE1);
    show_two_scales(console, "\nIB2 =%f A =%f mA", IB2);
    show_two_scales(console, "\nIC2 (si TBJ2 zona activa)=%f A =%f mA", IC2);
    show_two_scales(console, "\nIC2MAX (Calculada a VCE2=0.1V) =%f A =%f mA", IC2MAX);
    show_saturation_verdict(console, IC2, IC2MAX);
    show_two_scales(console, "\nPRB1 =%f W =%f mW    PRAJ =%f W =%f mW", PRB1, PRAJ);
    show_two_scales(console, "\nPRE =%f W =%f mW", PRE);
    show_two_scales(console, "\nPRB2 =%f W =%f mW    PRC2 =%f W =%f mW", PRB2, PRC2);
    show_two_scales(console, "\nPTBJ1 =%f W =%f mW (Con un cable en lugar de la pila)", PTBJ1);
    show_cutoff_verdict(console, VELA, VBE);

    ask_repeat(console, "\n---------------------------------------------------", pass);
  }
  return 0;
}
