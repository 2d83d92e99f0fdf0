// Formula 71: the two-transistor battery charger, with the saturation of
// transistor 2 with the battery in place and its cut-off without it.
#include <iterator>

#include "core/dialogue.h"
#include "formulas/formulas.h"

namespace {

constexpr InputField kInputs[] = {
    {"RE", "ohms", "\nRE(ohms) ="},
    {"RB2", "ohms", "RB2(ohms) ="},
    {"V", "V", "ALIMENTACION V(volts) ="},
    {"RB1", "ohms", "RB1(ohms) ="},
    {"RAJ", "ohms", "VALOR DE AJUSTE DE RAJ(ohms) ="},
    {"B1", "", "B1 ="},
    {"B2", "", "B2 ="},
    {"VLED", "V", "VLED(volts) ="},
    {"RC2", "ohms", "RC2(ohms) ="},
};

// In the order of kInputs.
struct Inputs {
  Quantity RE, RB2, V, RB1, RAJ, B1, B2, VLED, RC2;
};
static_assert(sizeof(Inputs) == std::size(kInputs) * sizeof(Quantity));

struct Results {
  Quantity RTH, VTH, IB1, IC1, IE1, VE1, IB2, IC2, IC2MAX;
  Quantity PRB1, PRAJ, PRE, PRB2, PRC2, PTBJ1, VELA;
};

// Both are single precision: the cut-off verdict compares the stored VELA
// with this VBE, not with a double 0.7.
constexpr float kVBE = 0.7f;
constexpr float kVCE2 = 0.1f;

Results compute(const Inputs& in) {
  const Quantity VBE = kVBE;
  const Quantity VCE2 = kVCE2;
  Results r;
  // The emitter node of transistor 1 as its Thevenin equivalent; the
  // numerator V - VBE - VTH is formed again in VELA, never stored.
  r.RTH = in.RE * in.RB2 / (in.RE + in.RB2);
  r.VTH = VBE * in.RE / (in.RE + in.RB2);
  r.IB1 = (in.V - VBE - r.VTH) / (in.RB1 + in.RAJ + (in.B1 + 1) * r.RTH);
  r.IC1 = in.B1 * r.IB1;
  r.IE1 = (in.B1 + 1) * r.IB1;
  r.VE1 = r.IE1 * r.RTH + r.VTH;
  r.IB2 = (r.VE1 - VBE) / in.RB2;
  r.IC2 = in.B2 * r.IB2;
  r.IC2MAX = (in.V - in.VLED - VCE2) / in.RC2;
  r.PRB1 = in.RB1 * r.IB1 * r.IB1;
  r.PRAJ = in.RAJ * r.IB1 * r.IB1;
  r.PRE = r.VE1 * r.VE1 / in.RE;
  r.PRB2 = in.RB2 * r.IB2 * r.IB2;
  // RC2 is rated at the saturation current, whatever the verdict.
  r.PRC2 = in.RC2 * r.IC2MAX * r.IC2MAX;
  // The battery taken as a wire.
  r.PTBJ1 = (in.V - r.VE1) * r.IC1;
  // No battery: the whole base current of transistor 1 leaves by its emitter.
  r.VELA = (in.V - VBE - r.VTH) / (in.RB1 + in.RAJ + r.RTH) * r.RTH + r.VTH;
  return r;
}

// Transistor 2 saturates only when the active-zone current would exceed the
// current its collector circuit can carry; both are compared as stored.
constexpr Verdict kSaturated{"TRANSISTOR 2 SATURADO", "\n**TRANSISTOR 2 ESTA SATURADO**",
                             "\n**ATENCION ** TRANSISTOR 2 NO ESTA SATURADO"};
// Without the battery, transistor 2 is cut off when the emitter of
// transistor 1 stays below the base-emitter drop VBE of transistor 2.
constexpr Verdict kCutOff{"TRANSISTOR 2 CORTADO SIN PILA", "\nVELA =%f V **TRANSISTOR 2 CORTADO SIN PILA**",
                          "\n**ATENCION** TBJ2 NO ESTA CORTADO SIN PILA"};

void present(Screen& screen, const Inputs& in, const Results& r) {
  const Quantity VBE = kVBE;
  show_two_scales(screen, "\nIB1 =%f A =%f mA", {"IB1", "A"}, r.IB1);
  // VCE1 is shown with the battery taken as a wire and is not kept.
  show_two_scales(screen, "\nIC1 =%f A =%f mA    VCE1 =%f V (Con pila=cable)", {"IC1", "A"}, r.IC1,
                  Fig{{"VCE1", "V"}, in.V - r.VE1});
  show_two_scales(screen, "\nIE1 =%f A =%f mA", {"IE1", "A"}, r.IE1);
  show_two_scales(screen, "\nVE1 = %f V =%f mV", {"VE1", "V"}, r.VE1);
  show_two_scales(screen, "\nIB2 =%f A =%f mA", {"IB2", "A"}, r.IB2);
  show_two_scales(screen, "\nIC2 (si TBJ2 zona activa)=%f A =%f mA", {"IC2", "A"}, r.IC2);
  show_two_scales(screen, "\nIC2MAX (Calculada a VCE2=0.1V) =%f A =%f mA", {"IC2MAX", "A"}, r.IC2MAX);
  state(screen, kSaturated, r.IC2 > r.IC2MAX);
  show_two_scales(screen, "\nPRB1 =%f W =%f mW    PRAJ =%f W =%f mW", {"PRB1", "W"}, r.PRB1, {"PRAJ", "W"}, r.PRAJ);
  show_two_scales(screen, "\nPRE =%f W =%f mW", {"PRE", "W"}, r.PRE);
  show_two_scales(screen, "\nPRB2 =%f W =%f mW    PRC2 =%f W =%f mW", {"PRB2", "W"}, r.PRB2, {"PRC2", "W"}, r.PRC2);
  show_two_scales(screen, "\nPTBJ1 =%f W =%f mW (Con un cable en lugar de la pila)", {"PTBJ1", "W"}, r.PTBJ1);
  state(screen, kCutOff, r.VELA < VBE, Fig{{"VELA", "V"}, r.VELA});
}

// The picture compares the emitter of transistor 1 without the battery with
// the VBE that transistor 2 needs: VELA whether or not the screen shows it.
void picture(Screen& screen, const Results& r) {
  const Quantity VBE = kVBE;
  screen.picture_value({{"VELA", "V"}, static_cast<double>(r.VELA)});
  screen.picture_value({{"VBE", "V"}, static_cast<double>(VBE)});
}

void run_pass(const PassValues& values, Screen& screen) {
  report_inputs(screen, kInputs, values.quantities);
  const Inputs in = make_inputs<Inputs>(values.quantities);
  const Results r = compute(in);
  present(screen, in, r);
  if (screen.draws_pictures()) picture(screen, r);
}

}  // namespace

const TableFormula kTable71{71, kInputs, run_pass};

int F71(Console& console, Screen& screen) {
  int pass = 1;
  Quantity values[std::size(kInputs)];
  while (pass == 1) {
    console.clrscr();
    console.print("\n\nCARGADOR DE PILAS\n");
    console.print("-----------------------------------------------------");
    read_inputs(console, kInputs, values);
    run_pass({values, 0}, screen);
    screen.pass_done();
    ask_repeat(console, "\n---------------------------------------------------", pass);
  }
  return 0;
}
