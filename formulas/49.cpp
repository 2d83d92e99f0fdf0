// Formula 49: a particular two-stage amplifier, the bias point of both
// transistors, their small-signal parameters, the impedances and the gains.
#include <iterator>

#include "core/dialogue.h"
#include "formulas/formulas.h"

namespace {

// The constants of this module are double precision, written into the
// formulas as they stand. The 0.7 lies just above the single-precision 0.7,
// which decides the active-zone test of a VCE stored as that number.
constexpr double kVBE = 0.7;           // base-emitter voltage and active-zone threshold
constexpr double kVT = 0.025;          // thermal voltage: gm = IC / kVT
constexpr double kEarlyRatio = 0.0001;  // 1/ro as a fraction of gm

constexpr InputField kInputs[] = {
    {"Vo", "V", "\nVo (v)="},
    {"Vi", "V", "Vi (v)="},
    {"VCC", "V", "\nVCC (v)=", "                     ALIMENTACION (cargar en modulo)"},
    {"VEE", "V", "VEE (v)="},
    {"R1", "ohms", "\nR1 (ohms)=", "                       ETAPA 1"},
    {"R2", "ohms", "R2 (ohms)="},
    {"RE1", "ohms", "RE1 (ohms)="},
    {"RC1", "ohms", "RC1 (ohms)="},
    {"B1", "", "B1 ="},
    {"R3", "ohms", "\nR3 (ohms)=", "                      ETAPA 2"},
    {"R4", "ohms", "R4 (ohms)="},
    {"RC2", "ohms", "RC2 (ohms)="},
    {"RE2", "ohms", "RE2 (ohms)="},
    {"D", "", "D(Si RE2 NO desacopl 1, SI desacopl 0 )="},
    {"B2", "", "B2 ="},
    {"RL", "ohms", "RL (ohms)="},
};

// In the order of kInputs.
struct Inputs {
  Quantity Vo, Vi, VCC, VEE;
  Quantity R1, R2, RE1, RC1, B1;
  Quantity R3, R4, RC2, RE2, D, B2, RL;
};
static_assert(sizeof(Inputs) == std::size(kInputs) * sizeof(Quantity));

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
Results compute(const Inputs& in) {
  Results r;
  r.AVnec = -in.Vo / in.Vi;
  bias_stage1(in, r);
  small_signal_stage1(in, r);
  bias_stage2(in, r);
  small_signal_stage2(in, r);
  gains(in, r);
  return r;
}

// The active-zone test compares the stored VCE with the double 0.7, exactly.
bool out_of_active_zone(Quantity VCE) { return VCE < kVBE; }
constexpr Verdict kStage1Active{"TBJ1 ZONA ACTIVA", "\n TBJ1 NO ESTA EN LA ZONA ACTIVA!!!", nullptr};
constexpr Verdict kStage2Active{"TBJ 2 ZONA ACTIVA", "\n TBJ 2 NO ESTA EN LA ZONA ACTIVA!!!", nullptr};

void print_stage1(Screen& screen, const Results& r) {
  printf(screen, "\nVB1 =%f V", Fig{{"VB1", "V"}, r.VB1});
  printf(screen, "\nRB1 =%f K", Fig{{"RB1", "K"}, r.RB1 / 1000});
  show_three_scales(screen, "\nIB1 =%f A =%f mA =%f uA", {"IB1", "A"}, r.IB1, 1000, 1000000);
  show_three_scales(screen, "\nIC1 =%f A =%f mA =%f uA", {"IC1", "A"}, r.IC1, 1000, 1000000);
  show_three_scales(screen, "\nIE1 =%f A =%f mA =%f uA", {"IE1", "A"}, r.IE1, 1000, 1000000);
  show_three_scales(screen, "\nVCE1 =%f V =%f mV =%f uV", {"VCE1", "V"}, r.VCE1, 1000, 1000000);
  state(screen, kStage1Active, out_of_active_zone(r.VCE1));
  printf(screen, "\ngm1 =%f A/V", Fig{{"gm1", "A/V"}, r.gm1});
  // rd1 is shown after rpi1 and ro1 although it is computed before them.
  printf(screen, "\nrpi1 =%f ohms - ro1 =%f K", Fig{{"rpi1", "ohms"}, r.rpi1}, Fig{{"ro1", "K"}, r.ro1 / 1000});
  printf(screen, "\nrd1 =%f ohms", Fig{{"rd1", "ohms"}, r.rd1});
  printf(screen, "\nZi1 =%f ohms (Impedancia de entrada del amplif.)", Fig{{"Zi1", "ohms"}, r.Zi1});
}

void print_stage2(Screen& screen, const Results& r) {
  printf(screen, "\nVB2 =%f V", Fig{{"VB2", "V"}, r.VB2});
  printf(screen, "\nRB2 =%f K", Fig{{"RB2", "K"}, r.RB2 / 1000});
  show_three_scales(screen, "\nIB2 =%f A =%f mA =%f uA", {"IB2", "A"}, r.IB2, 1000, 1000000);
  show_three_scales(screen, "\nIC2 =%f A =%f mA =%f uA", {"IC2", "A"}, r.IC2, 1000, 1000000);
  show_three_scales(screen, "\nIE2 =%f A =%f mA =%f uA", {"IE2", "A"}, r.IE2, 1000, 1000000);
  show_three_scales(screen, "\nVCE2 =%f V =%f mV =%f uV", {"VCE2", "V"}, r.VCE2, 1000, 1000000);
  state(screen, kStage2Active, out_of_active_zone(r.VCE2));
  printf(screen, "\ngm2 =%f A/V", Fig{{"gm2", "A/V"}, r.gm2});
  printf(screen, "\nrpi2 =%f ohms", Fig{{"rpi2", "ohms"}, r.rpi2});
  printf(screen, "\nro2 =%f K", Fig{{"ro2", "K"}, r.ro2 / 1000});
  printf(screen, "\nZi2 =%f ohms", Fig{{"Zi2", "ohms"}, r.Zi2});
  printf(screen, "\nZo2 =%f", Fig{{"Zo2", ""}, r.Zo2});
}

void print_gains(Screen& screen, const Results& r) {
  printf(screen, "\nAV1 =%f", Fig{{"AV1", ""}, r.AV1});
  printf(screen, "\nAV2 =%f", Fig{{"AV2", ""}, r.AV2});
  printf(screen, "\nAVT =%f (GANANCIA TOTAL DEL BIETAPA)", Fig{{"AVT", ""}, r.AVT});
}

// The results get a screen of their own.
void present(Screen& screen, const Results& r) {
  screen.clear();
  printf(screen, "\nAVnec =%f", Fig{{"AVnec", ""}, r.AVnec});
  print_stage1(screen, r);
  print_stage2(screen, r);
  print_gains(screen, r);
}

// The picture's DC load line of each stage, VCE = VCC (+ VEE) - RC IC - RE IE
// with IE = IC + IC / B as the bias point has it, so that each Q point lies
// on its line: the cut-off ends (IC = 0), the saturation ends (VCE = 0), and
// the active-zone limit.
void picture(Screen& screen, const Inputs& in) {
  const Quantity VCE1cut = in.VCC;
  const Quantity IC1sat = in.VCC / (in.RC1 + in.RE1 + in.RE1 / in.B1);
  const Quantity VCE2cut = in.VCC + in.VEE;
  const Quantity IC2sat = (in.VCC + in.VEE) / (in.RC2 + in.RE2 + in.RE2 / in.B2);
  screen.picture_value({{"VCE1corte", "V"}, static_cast<double>(VCE1cut)});
  screen.picture_value({{"IC1sat", "A"}, static_cast<double>(IC1sat)});
  screen.picture_value({{"VCE2corte", "V"}, static_cast<double>(VCE2cut)});
  screen.picture_value({{"IC2sat", "A"}, static_cast<double>(IC2sat)});
  screen.picture_value({{"VCEactiva", "V"}, kVBE});
}

void run_pass(const PassValues& values, Screen& screen) {
  report_inputs(screen, kInputs, values.quantities);
  const Inputs in = make_inputs<Inputs>(values.quantities);
  present(screen, compute(in));
  if (screen.draws_pictures()) picture(screen, in);
}

}  // namespace

const TableFormula kTable49{49, kInputs, run_pass};

int F49(Console& console, Screen& screen) {
  int pass = 1;
  Quantity values[std::size(kInputs)];
  while (pass == 1) {
    console.clrscr();
    console.print("\n\nCALCULO DE UN MULTIETAPA PARTICULAR");
    read_inputs(console, kInputs, values);
    run_pass({values, 0}, screen);
    screen.pass_done();
    ask_repeat(console, "\n---------------------------------------------------", pass);
  }
  return 0;
}
