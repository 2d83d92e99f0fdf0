// Formula 49: a particular two-stage amplifier, the bias point of both
// transistors, their small-signal parameters, the impedances and the gains.
#include "core/runtime/formula.h"

namespace {

// The constants of this module are double precision, written into the
// formulas as they stand. The 0.7 lies just above the single-precision 0.7,
// which decides the active-zone test of a VCE stored as that number.
constexpr double kVBE = 0.7;            // base-emitter voltage and active-zone threshold
constexpr double kVT = 0.025;           // thermal voltage: gm = IC / kVT
constexpr double kEarlyRatio = 0.0001;  // 1/ro as a fraction of gm

constexpr InputList kInputs{
    bind({"Vo", "V", "\nVo (v)="}, [](auto& in) -> auto& { return in.Vo; }),
    bind({"Vi", "V", "Vi (v)="}, [](auto& in) -> auto& { return in.Vi; }),
    bind({"VCC", "V", "\nVCC (v)=", "                     ALIMENTACION (cargar en modulo)"},
         [](auto& in) -> auto& { return in.VCC; }),
    bind({"VEE", "V", "VEE (v)="}, [](auto& in) -> auto& { return in.VEE; }),
    bind({"R1", "ohms", "\nR1 (ohms)=", "                       ETAPA 1"}, [](auto& in) -> auto& { return in.R1; }),
    bind({"R2", "ohms", "R2 (ohms)="}, [](auto& in) -> auto& { return in.R2; }),
    bind({"RE1", "ohms", "RE1 (ohms)="}, [](auto& in) -> auto& { return in.RE1; }),
    bind({"RC1", "ohms", "RC1 (ohms)="}, [](auto& in) -> auto& { return in.RC1; }),
    bind({"B1", "", "B1 ="}, [](auto& in) -> auto& { return in.B1; }),
    bind({"R3", "ohms", "\nR3 (ohms)=", "                      ETAPA 2"}, [](auto& in) -> auto& { return in.R3; }),
    bind({"R4", "ohms", "R4 (ohms)="}, [](auto& in) -> auto& { return in.R4; }),
    bind({"RC2", "ohms", "RC2 (ohms)="}, [](auto& in) -> auto& { return in.RC2; }),
    bind({"RE2", "ohms", "RE2 (ohms)="}, [](auto& in) -> auto& { return in.RE2; }),
    bind({"D", "", "D(Si RE2 NO desacopl 1, SI desacopl 0 )="}, [](auto& in) -> auto& { return in.D; }),
    bind({"B2", "", "B2 ="}, [](auto& in) -> auto& { return in.B2; }),
    bind({"RL", "ohms", "RL (ohms)="}, [](auto& in) -> auto& { return in.RL; }),
};

template <class N>
struct AmplifierInputs {
  N Vo, Vi, VCC, VEE;
  N R1, R2, RE1, RC1, B1;
  N R3, R4, RC2, RE2, D, B2, RL;
};

// Every stored result, each rounded to single precision when it is stored;
// Zb2, Zc2 and RCL2 are stored for the later formulas but never shown.
template <class N>
struct AmplifierResults {
  N AVnec;
  N VB1, RB1, IB1, IC1, IE1, VCE1;
  N gm1, rd1, ro1, rpi1, Zi1;
  N VB2, RB2, IB2, IC2, IE2, VCE2;
  N gm2, ro2, rpi2, Zb2, Zi2, Zo2;
  N AV1, Zc2, RCL2, AV2, AVT;
  bool stage1_out_of_active_zone, stage2_out_of_active_zone;
};

// Stage 1: divider R1-R2 from VCC to ground, RE1 to ground.
template <class Book, class N, class Constant>
void bias_stage1(Book& book, const AmplifierInputs<N>& in, const Constant& VBE, AmplifierResults<N>& r) {
  r.VB1 = book.figure("VB1", in.VCC * in.R2 / (in.R1 + in.R2));
  r.RB1 = book.figure("RB1", 1 / (1 / in.R1 + 1 / in.R2));
  r.IB1 = book.figure("IB1", (r.VB1 - VBE) / ((1 + in.B1) * in.RE1 + r.RB1));
  book.slip(r.IB1, "sin (1 + B1) en RE1", [&] { return (r.VB1 - VBE) / (in.RE1 + r.RB1); });
  book.slip(r.IB1, "VBE 0,6 en vez de 0,7", [&] { return (r.VB1 - 0.6) / ((1 + in.B1) * in.RE1 + r.RB1); });
  r.IC1 = book.figure("IC1", in.B1 * r.IB1);
  r.IE1 = book.figure("IE1", r.IC1 + r.IB1);
  book.route(r.IE1, [&] { return (1 + in.B1) * r.IB1; });
  book.slip(r.IE1, "IE1 igual a IC1", [&] { return r.IC1; });
  r.VCE1 = book.figure("VCE1", in.VCC - r.IC1 * in.RC1 - r.IE1 * in.RE1);
  book.slip(r.VCE1, "IC1 en vez de IE1 en RE1", [&] { return in.VCC - r.IC1 * in.RC1 - r.IC1 * in.RE1; });
}

// Stage 1 is driven at the emitter: Zi1 is rd1, rpi1 and RE1 in parallel,
// read from the stored rd1.
template <class Book, class N>
void small_signal_stage1(Book& book, const AmplifierInputs<N>& in, AmplifierResults<N>& r) {
  r.gm1 = book.figure("gm1", r.IC1 / kVT);
  r.rd1 = book.figure("rd1", 1 / r.gm1);
  r.ro1 = book.figure("ro1", 1 / (r.gm1 * kEarlyRatio));
  r.rpi1 = book.figure("rpi1", in.B1 / r.gm1);
  r.Zi1 = book.figure("Zi1", 1 / (1 / r.rd1 + 1 / r.rpi1 + 1 / in.RE1));
}

// Stage 2: divider R3-R4 from VCC to -VEE, RE2 to -VEE. VCC + VEE is formed
// afresh in each formula that needs it.
template <class Book, class N, class Constant>
void bias_stage2(Book& book, const AmplifierInputs<N>& in, const Constant& VBE, AmplifierResults<N>& r) {
  r.VB2 = book.figure("VB2", (in.VCC + in.VEE) * in.R4 / (in.R3 + in.R4) - in.VEE);
  r.RB2 = book.figure("RB2", 1 / (1 / in.R3 + 1 / in.R4));
  r.IB2 = book.figure("IB2", (r.VB2 + in.VEE - VBE) / ((1 + in.B2) * in.RE2 + r.RB2));
  book.slip(r.IB2, "sin (1 + B2) en RE2", [&] { return (r.VB2 + in.VEE - VBE) / (in.RE2 + r.RB2); });
  book.slip(r.IB2, "VBE 0,6 en vez de 0,7", [&] { return (r.VB2 + in.VEE - 0.6) / ((1 + in.B2) * in.RE2 + r.RB2); });
  r.IC2 = book.figure("IC2", in.B2 * r.IB2);
  r.IE2 = book.figure("IE2", r.IC2 + r.IB2);
  book.route(r.IE2, [&] { return (1 + in.B2) * r.IB2; });
  book.slip(r.IE2, "IE2 igual a IC2", [&] { return r.IC2; });
  r.VCE2 = book.figure("VCE2", in.VCC + in.VEE - r.IC2 * in.RC2 - r.IE2 * in.RE2);
  book.slip(r.VCE2, "IC2 en vez de IE2 en RE2", [&] { return in.VCC + in.VEE - r.IC2 * in.RC2 - r.IC2 * in.RE2; });
}

// D weighs the unbypassed RE2: 1 leaves it in the signal path, 0 bypasses it.
template <class Book, class N>
void small_signal_stage2(Book& book, const AmplifierInputs<N>& in, AmplifierResults<N>& r) {
  r.gm2 = book.figure("gm2", r.IC2 / kVT);
  r.ro2 = book.figure("ro2", 1 / (r.gm2 * kEarlyRatio));
  r.rpi2 = book.figure("rpi2", in.B2 / r.gm2);
  r.Zb2 = book.figure("Zb2", in.D * in.B2 * in.RE2 + r.rpi2);
  r.Zi2 = book.figure("Zi2", 1 / (1 / r.Zb2 + 1 / r.RB2));
  r.Zo2 = book.figure("Zo2", 1 / ((1 / r.ro2) * (1 - in.D) + 1 / in.RC2));
}

// AV1 needs Zi2, the load that stage 2 puts on the collector of stage 1.
template <class Book, class N>
void gains(Book& book, const AmplifierInputs<N>& in, AmplifierResults<N>& r) {
  r.AV1 = book.figure("AV1", r.gm1 * (1 / (1 / in.RC1 + 1 / r.Zi2)));
  r.Zc2 = book.figure("Zc2", 1 / (1 / r.ro2 + 1 / in.RC2 + 1 / in.RL));
  r.RCL2 = book.figure("RCL2", 1 / (1 / in.RC2 + 1 / in.RL));
  if (in.D == 0) {
    // The RE2 term carries the weight D, so with RE2 bypassed it is left out:
    // with RE2 = 0 as well it would be 0 / 0 and spoil a gain that exists.
    r.AV2 = book.figure("AV2", -(1 - in.D) * r.gm2 * r.Zc2);
  } else {
    r.AV2 = book.figure("AV2", -(1 - in.D) * r.gm2 * r.Zc2 - in.D * r.RCL2 / in.RE2);
  }
  r.AVT = book.figure("AVT", r.AV1 * r.AV2);
}

constexpr Verdict kStage1Active{"TBJ1 ZONA ACTIVA", "\n TBJ1 NO ESTA EN LA ZONA ACTIVA!!!", nullptr};
constexpr Verdict kStage2Active{"TBJ 2 ZONA ACTIVA", "\n TBJ 2 NO ESTA EN LA ZONA ACTIVA!!!", nullptr};

template <class N>
void print_stage1(Screen& screen, const AmplifierResults<N>& r) {
  show_line(screen, "\nVB1 =%f V", Fig{{"VB1", "V"}, r.VB1});
  show_line(screen, "\nRB1 =%f K", Fig{{"RB1", "K"}, r.RB1 / 1000});
  show_three_scales(screen, "\nIB1 =%f A =%f mA =%f uA", {"IB1", "A"}, r.IB1, 1000, 1000000);
  show_three_scales(screen, "\nIC1 =%f A =%f mA =%f uA", {"IC1", "A"}, r.IC1, 1000, 1000000);
  show_three_scales(screen, "\nIE1 =%f A =%f mA =%f uA", {"IE1", "A"}, r.IE1, 1000, 1000000);
  show_three_scales(screen, "\nVCE1 =%f V =%f mV =%f uV", {"VCE1", "V"}, r.VCE1, 1000, 1000000);
  show_verdict(screen, kStage1Active, r.stage1_out_of_active_zone);
  show_line(screen, "\ngm1 =%f A/V", Fig{{"gm1", "A/V"}, r.gm1});
  // rd1 is shown after rpi1 and ro1 although it is computed before them.
  show_line(screen, "\nrpi1 =%f ohms - ro1 =%f K", Fig{{"rpi1", "ohms"}, r.rpi1}, Fig{{"ro1", "K"}, r.ro1 / 1000});
  show_line(screen, "\nrd1 =%f ohms", Fig{{"rd1", "ohms"}, r.rd1});
  show_line(screen, "\nZi1 =%f ohms (Impedancia de entrada del amplif.)", Fig{{"Zi1", "ohms"}, r.Zi1});
}

template <class N>
void print_stage2(Screen& screen, const AmplifierResults<N>& r) {
  show_line(screen, "\nVB2 =%f V", Fig{{"VB2", "V"}, r.VB2});
  show_line(screen, "\nRB2 =%f K", Fig{{"RB2", "K"}, r.RB2 / 1000});
  show_three_scales(screen, "\nIB2 =%f A =%f mA =%f uA", {"IB2", "A"}, r.IB2, 1000, 1000000);
  show_three_scales(screen, "\nIC2 =%f A =%f mA =%f uA", {"IC2", "A"}, r.IC2, 1000, 1000000);
  show_three_scales(screen, "\nIE2 =%f A =%f mA =%f uA", {"IE2", "A"}, r.IE2, 1000, 1000000);
  show_three_scales(screen, "\nVCE2 =%f V =%f mV =%f uV", {"VCE2", "V"}, r.VCE2, 1000, 1000000);
  show_verdict(screen, kStage2Active, r.stage2_out_of_active_zone);
  show_line(screen, "\ngm2 =%f A/V", Fig{{"gm2", "A/V"}, r.gm2});
  show_line(screen, "\nrpi2 =%f ohms", Fig{{"rpi2", "ohms"}, r.rpi2});
  show_line(screen, "\nro2 =%f K", Fig{{"ro2", "K"}, r.ro2 / 1000});
  show_line(screen, "\nZi2 =%f ohms", Fig{{"Zi2", "ohms"}, r.Zi2});
  show_line(screen, "\nZo2 =%f", Fig{{"Zo2", ""}, r.Zo2});
}

template <class N>
void print_gains(Screen& screen, const AmplifierResults<N>& r) {
  show_line(screen, "\nAV1 =%f", Fig{{"AV1", ""}, r.AV1});
  show_line(screen, "\nAV2 =%f", Fig{{"AV2", ""}, r.AV2});
  show_line(screen, "\nAVT =%f (GANANCIA TOTAL DEL BIETAPA)", Fig{{"AVT", ""}, r.AVT});
}

struct TwoStageAmplifier {
  template <class N>
  using Inputs = AmplifierInputs<N>;
  static constexpr const auto& inputs = kInputs;

  // Every result exists before the screen is cleared for the result lines.
  template <class Book, class N = typename Book::Number>
  static AmplifierResults<N> compute(Book& book, const AmplifierInputs<N>& in) {
    const auto VBE = book.constant("VBE", kVBE);
    AmplifierResults<N> r;
    r.AVnec = book.figure("AVnec", -in.Vo / in.Vi);
    bias_stage1(book, in, VBE, r);
    small_signal_stage1(book, in, r);
    bias_stage2(book, in, VBE, r);
    small_signal_stage2(book, in, r);
    gains(book, in, r);
    // The active-zone test compares the stored VCE with the double 0.7, exactly.
    r.stage1_out_of_active_zone = book.verdict(kStage1Active.name, r.VCE1 < VBE);
    r.stage2_out_of_active_zone = book.verdict(kStage2Active.name, r.VCE2 < VBE);
    return r;
  }

  // The results get a screen of their own.
  template <class N>
  static void present(Screen& screen, const AmplifierInputs<N>& /*in*/, const AmplifierResults<N>& r) {
    screen.clear();
    show_line(screen, "\nAVnec =%f", Fig{{"AVnec", ""}, r.AVnec});
    print_stage1(screen, r);
    print_stage2(screen, r);
    print_gains(screen, r);
  }

  // The picture's DC load line of each stage, VCE = VCC (+ VEE) - RC IC - RE
  // IE with IE = IC + IC / B as the bias point has it, so that each Q point
  // lies on its line: the cut-off ends (IC = 0), the saturation ends (VCE =
  // 0), and the active-zone limit.
  static void picture(PictureValues& values, const AmplifierInputs<Quantity>& in, const AmplifierResults<Quantity>& /*r*/) {
    const Quantity VCE1cut = in.VCC;
    const Quantity IC1sat = in.VCC / (in.RC1 + in.RE1 + in.RE1 / in.B1);
    const Quantity VCE2cut = in.VCC + in.VEE;
    const Quantity IC2sat = (in.VCC + in.VEE) / (in.RC2 + in.RE2 + in.RE2 / in.B2);
    values.push_back({{"VCE1corte", "V"}, static_cast<double>(VCE1cut)});
    values.push_back({{"IC1sat", "A"}, static_cast<double>(IC1sat)});
    values.push_back({{"VCE2corte", "V"}, static_cast<double>(VCE2cut)});
    values.push_back({{"IC2sat", "A"}, static_cast<double>(IC2sat)});
    values.push_back({{"VCEactiva", "V"}, kVBE});
  }

  // The exercise a teacher would set: a gain asked of the amplifier, two
  // supplies as sold, dividers and resistors of the series, current gains of
  // the exercises, RE2 bypassed or not; both transistors in their active
  // zone with a volt of VCE at least.
  static void exercise(ExerciseDraw& draw, AmplifierInputs<Quantity>& in, DrawnExercise& /*later*/) {
    static constexpr float kOutputs[] = {1, 2, 5, 10};
    static constexpr float kSignals[] = {0.01f, 0.02f, 0.05f, 0.1f};
    in.Vo = draw.one_of(kOutputs);
    in.Vi = draw.one_of(kSignals);
    in.VCC = draw.supply(9, 15);
    in.VEE = draw.supply(9, 15);
    in.R1 = draw.resistor(10000, 100000);
    in.R2 = draw.resistor(4700, 47000);
    in.RE1 = draw.resistor(470, 4700);
    in.RC1 = draw.resistor(1000, 10000);
    in.B1 = draw.current_gain(50, 300);
    in.R3 = draw.resistor(10000, 100000);
    in.R4 = draw.resistor(4700, 47000);
    in.RC2 = draw.resistor(1000, 10000);
    in.RE2 = draw.resistor(470, 4700);
    in.D = draw.below(2);
    in.B2 = draw.current_gain(50, 300);
    in.RL = draw.resistor(1000, 100000);
  }
  static bool fits(const AmplifierInputs<Quantity>& /*in*/, const AmplifierResults<Quantity>& r,
                   const DrawnExercise& /*later*/) {
    constexpr float kLeastVCE = 1;
    return !r.stage1_out_of_active_zone && !r.stage2_out_of_active_zone && r.IB1 > 0.0f && r.IB2 > 0.0f &&
           r.VCE1 >= kLeastVCE && r.VCE2 >= kLeastVCE;
  }
};

}  // namespace

// Zo2, an output impedance, is in ohms though its line names no unit.
constexpr FigureUnit kFigureUnits[] = {{"Zo2", "ohms"}};

extern const Formula F49;
constinit const Formula F49 = describe<TwoStageAmplifier>({
    .number = 49,
    .heading = "\n\nCALCULO DE UN MULTIETAPA PARTICULAR",
    .directory_line = "\n F49 ->Calculo de un multietapa particular Formula 49",
    .separator = "\n---------------------------------------------------",
    .figure_units = kFigureUnits,
});
