// Formula 49: a particular two-stage amplifier, the bias point of both
// transistors, their small-signal parameters, the impedances and the gains.
#include "formulas/formulas.h"
#include "shell/dialogue.h"

namespace {

// The constants of this module are double precision, written into the
// formulas as they stand. The 0.7 lies just above the single-precision 0.7,
// which decides the active-zone test of a VCE stored as that number.
constexpr double kVBE = 0.7;           // base-emitter voltage and active-zone threshold
constexpr double kVT = 0.025;          // thermal voltage: gm = IC / kVT
constexpr double kEarlyRatio = 0.0001;  // 1/ro as a fraction of gm

// What the student types. The values survive from one pass to the next, so
// a failed read keeps the previous pass's value.
struct Inputs {
  Quantity Vo, Vi, VCC, VEE;
  Quantity R1, R2, RE1, RC1, B1;
  Quantity R3, R4, RC2, RE2, D, B2, RL;
};

// Every stored result, each rounded to single precision when it is stored;
// Zb2, Zc2 and RCL2 are stored for the later formulas but never shown.
struct Results {
  Quantity AVnec;
  Quantity VB1, RB1, IB1, IC1, IE1, VCE1;
  Quantity gm1, rd1, ro1, rpi1, Zi1;
  Quantity VB2, RB2, IB2, IC2, IE2, VCE2;
  Quantity gm2, ro2, rpi2, Zb2, Zi2, Zo2;
  Quantity AV1, Zc2, RCL2, AV2, AVT;
};

void read_inputs(Console& console, Inputs& in) {
  read_quantity(console, "\nVo (v)=", in.Vo);
  read_quantity(console, "Vi (v)=", in.Vi);
  console.print("                     ALIMENTACION (cargar en modulo)");
  read_quantity(console, "\nVCC (v)=", in.VCC);
  read_quantity(console, "VEE (v)=", in.VEE);
  console.print("                       ETAPA 1");
  read_quantity(console, "\nR1 (ohms)=", in.R1);
  read_quantity(console, "R2 (ohms)=", in.R2);
  read_quantity(console, "RE1 (ohms)=", in.RE1);
  read_quantity(console, "RC1 (ohms)=", in.RC1);
  read_quantity(console, "B1 =", in.B1);
  console.print("                      ETAPA 2");
  read_quantity(console, "\nR3 (ohms)=", in.R3);
  read_quantity(console, "R4 (ohms)=", in.R4);
  read_quantity(console, "RC2 (ohms)=", in.RC2);
  read_quantity(console, "RE2 (ohms)=", in.RE2);
  read_quantity(console, "D(Si RE2 NO desacopl 1, SI desacopl 0 )=", in.D);
  read_quantity(console, "B2 =", in.B2);
  read_quantity(console, "RL (ohms)=", in.RL);
}

// Stage 1: divider R1-R2 from VCC to ground, RE1 to ground.
void bias_stage1(const Inputs& in, Results& r) {
  r.VB1 = in.VCC * in.R2 / (in.R1 + in.R2);
  r.RB1 = 1 / (1 / in.R1 + 1 / in.R2);
  r.IB1 = (r.VB1 - kVBE) / ((1 + in.B1) * in.RE1 + r.RB1);
  r.IC1 = in.B1 * r.IB1;
  r.IE1 = r.IC1 + r.IB1;
  r.VCE1 = in.VCC - r.IC1 * in.RC1 - r.IE1 * in.RE1;
}

// Stage 1 is driven at the emitter: Zi1 is rd1, rpi1 and RE1 in parallel,
// read from the stored rd1.
void small_signal_stage1(const Inputs& in, Results& r) {
  r.gm1 = r.IC1 / kVT;
  r.rd1 = 1 / r.gm1;
  r.ro1 = 1 / (r.gm1 * kEarlyRatio);
  r.rpi1 = in.B1 / r.gm1;
  r.Zi1 = 1 / (1 / r.rd1 + 1 / r.rpi1 + 1 / in.RE1);
}

// Stage 2: divider R3-R4 from VCC to -VEE, RE2 to -VEE. VCC + VEE is formed
// afresh in each formula that needs it.
void bias_stage2(const Inputs& in, Results& r) {
  r.VB2 = (in.VCC + in.VEE) * in.R4 / (in.R3 + in.R4) - in.VEE;
  r.RB2 = 1 / (1 / in.R3 + 1 / in.R4);
  r.IB2 = (r.VB2 + in.VEE - kVBE) / ((1 + in.B2) * in.RE2 + r.RB2);
  r.IC2 = in.B2 * r.IB2;
  r.IE2 = r.IC2 + r.IB2;
  r.VCE2 = in.VCC + in.VEE - r.IC2 * in.RC2 - r.IE2 * in.RE2;
}

// D weighs the unbypassed RE2: 1 leaves it in the signal path, 0 bypasses it.
void small_signal_stage2(const Inputs& in, Results& r) {
  r.gm2 = r.IC2 / kVT;
  r.ro2 = 1 / (r.gm2 * kEarlyRatio);
  r.rpi2 = in.B2 / r.gm2;
  r.Zb2 = in.D * in.B2 * in.RE2 + r.rpi2;
  r.Zi2 = 1 / (1 / r.Zb2 + 1 / r.RB2);
  r.Zo2 = 1 / ((1 / r.ro2) * (1 - in.D) + 1 / in.RC2);
}

// AV1 needs Zi2, the load that stage 2 puts on the collector of stage 1.
void gains(const Inputs& in, Results& r) {
  r.AV1 = r.gm1 * (1 / (1 / in.RC1 + 1 / r.Zi2));
  r.Zc2 = 1 / (1 / r.ro2 + 1 / in.RC2 + 1 / in.RL);
  r.RCL2 = 1 / (1 / in.RC2 + 1 / in.RL);
  if (in.D == 0) {
    // The RE2 term carries the weight D, so with RE2 bypassed it is left out:
    // with RE2 = 0 as well it would be 0 / 0 and spoil a gain that exists.
    r.AV2 = -(1 - in.D) * r.gm2 * r.Zc2;
  } else {
    r.AV2 = -(1 - in.D) * r.gm2 * r.Zc2 - in.D * r.RCL2 / in.RE2;
  }
  r.AVT = r.AV1 * r.AV2;
}

// Every result exists before the screen is cleared for the result lines.
void compute(const Inputs& in, Results& r) {
  r.AVnec = -in.Vo / in.Vi;
  bias_stage1(in, r);
  small_signal_stage1(in, r);
  bias_stage2(in, r);
  small_signal_stage2(in, r);
  gains(in, r);
}

// The active-zone test compares the stored VCE with the double 0.7, exactly.
bool out_of_active_zone(Quantity VCE) { return VCE < kVBE; }

void print_stage1(Console& console, const Results& r) {
  printf(console, "\nVB1 =%f V", r.VB1);
  printf(console, "\nRB1 =%f K", r.RB1 / 1000);
  show_three_scales(console, "\nIB1 =%f A =%f mA =%f uA", r.IB1, 1000, 1000000);
  show_three_scales(console, "\nIC1 =%f A =%f mA =%f uA", r.IC1, 1000, 1000000);
  show_three_scales(console, "\nIE1 =%f A =%f mA =%f uA", r.IE1, 1000, 1000000);
  show_three_scales(console, "\nVCE1 =%f V =%f mV =%f uV", r.VCE1, 1000, 1000000);
  if (out_of_active_zone(r.VCE1)) console.print("\n TBJ1 NO ESTA EN LA ZONA ACTIVA!!!");
  printf(console, "\ngm1 =%f A/V", r.gm1);
  // rd1 is shown after rpi1 and ro1 although it is computed before them.
  printf(console, "\nrpi1 =%f ohms - ro1 =%f K", r.rpi1, r.ro1 / 1000);
  printf(console, "\nrd1 =%f ohms", r.rd1);
  printf(console, "\nZi1 =%f ohms (Impedancia de entrada del amplif.)", r.Zi1);
}

void print_stage2(Console& console, const Results& r) {
  printf(console, "\nVB2 =%f V", r.VB2);
  printf(console, "\nRB2 =%f K", r.RB2 / 1000);
  show_three_scales(console, "\nIB2 =%f A =%f mA =%f uA", r.IB2, 1000, 1000000);
  show_three_scales(console, "\nIC2 =%f A =%f mA =%f uA", r.IC2, 1000, 1000000);
  show_three_scales(console, "\nIE2 =%f A =%f mA =%f uA", r.IE2, 1000, 1000000);
  show_three_scales(console, "\nVCE2 =%f V =%f mV =%f uV", r.VCE2, 1000, 1000000);
  if (out_of_active_zone(r.VCE2)) console.print("\n TBJ 2 NO ESTA EN LA ZONA ACTIVA!!!");
  printf(console, "\ngm2 =%f A/V", r.gm2);
  printf(console, "\nrpi2 =%f ohms", r.rpi2);
  printf(console, "\nro2 =%f K", r.ro2 / 1000);
  printf(console, "\nZi2 =%f ohms", r.Zi2);
  printf(console, "\nZo2 =%f", r.Zo2);
}

void print_gains(Console& console, const Results& r) {
  printf(console, "\nAV1 =%f", r.AV1);
  printf(console, "\nAV2 =%f", r.AV2);
  printf(console, "\nAVT =%f (GANANCIA TOTAL DEL BIETAPA)", r.AVT);
}

}  // namespace

int F49(Console& console) {
  int pass = 1;
  Inputs in;
  Results r;
  while (pass == 1) {
    console.clrscr();
    console.print("\n\nCALCULO DE UN MULTIETAPA PARTICULAR");
    read_inputs(console, in);
    compute(in, r);
    console.clrscr();
    printf(console, "\nAVnec =%f", r.AVnec);
    print_stage1(console, r);
    print_stage2(console, r);
    print_gains(console, r);
    ask_repeat(console, "\n---------------------------------------------------", pass);
  }
  return 0;
}
