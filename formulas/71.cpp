// Formula 71: the two-transistor battery charger, with the saturation of
// transistor 2 with the battery in place and its cut-off without it.
#include "core/runtime/formula.h"

namespace {

constexpr InputList kInputs{
    bind({"RE", "ohms", "\nRE(ohms) ="}, [](auto& in) -> auto& { return in.RE; }),
    bind({"RB2", "ohms", "RB2(ohms) ="}, [](auto& in) -> auto& { return in.RB2; }),
    bind({"V", "V", "ALIMENTACION V(volts) ="}, [](auto& in) -> auto& { return in.V; }),
    bind({"RB1", "ohms", "RB1(ohms) ="}, [](auto& in) -> auto& { return in.RB1; }),
    bind({"RAJ", "ohms", "VALOR DE AJUSTE DE RAJ(ohms) ="}, [](auto& in) -> auto& { return in.RAJ; }),
    bind({"B1", "", "B1 ="}, [](auto& in) -> auto& { return in.B1; }),
    bind({"B2", "", "B2 ="}, [](auto& in) -> auto& { return in.B2; }),
    bind({"VLED", "V", "VLED(volts) ="}, [](auto& in) -> auto& { return in.VLED; }),
    bind({"RC2", "ohms", "RC2(ohms) ="}, [](auto& in) -> auto& { return in.RC2; }),
};

// Both are single precision: the cut-off verdict compares the stored VELA
// with this VBE, not with a double 0.7.
constexpr float kVBE = 0.7f;
constexpr float kVCE2 = 0.1f;

// Transistor 2 saturates only when the active-zone current would exceed the
// current its collector circuit can carry; both are compared as stored.
constexpr Verdict kSaturated{"TRANSISTOR 2 SATURADO", "\n**TRANSISTOR 2 ESTA SATURADO**",
                             "\n**ATENCION ** TRANSISTOR 2 NO ESTA SATURADO"};
// Without the battery, transistor 2 is cut off when the emitter of
// transistor 1 stays below the base-emitter drop VBE of transistor 2.
constexpr Verdict kCutOff{"TRANSISTOR 2 CORTADO SIN PILA", "\nVELA =%f V **TRANSISTOR 2 CORTADO SIN PILA**",
                          "\n**ATENCION** TBJ2 NO ESTA CORTADO SIN PILA"};

struct BatteryCharger {
  template <class N>
  struct Inputs {
    N RE, RB2, V, RB1, RAJ, B1, B2, VLED, RC2;
  };
  static constexpr const auto& inputs = kInputs;

  template <class N>
  struct Results {
    N RTH, VTH, IB1, IC1, IE1, VE1, IB2, IC2, IC2MAX;
    N PRB1, PRAJ, PRE, PRB2, PRC2, PTBJ1, VELA;
    bool saturated, cut_off;
  };

  template <class Book, class N = typename Book::Number>
  static Results<N> compute(Book& book, const Inputs<N>& in) {
    const auto VBE = book.constant("VBE", kVBE);
    const auto VCE2 = book.constant("VCE2", kVCE2);
    Results<N> r;
    // The emitter node of transistor 1 as its Thevenin equivalent; the
    // numerator V - VBE - VTH is formed again in VELA, never stored.
    r.RTH = book.figure("RTH", in.RE * in.RB2 / (in.RE + in.RB2));
    r.VTH = book.figure("VTH", VBE * in.RE / (in.RE + in.RB2));
    r.IB1 = book.figure("IB1", (in.V - VBE - r.VTH) / (in.RB1 + in.RAJ + (in.B1 + 1) * r.RTH));
    book.slip(r.IB1, "sin (B1 + 1) en RTH", [&] { return (in.V - VBE - r.VTH) / (in.RB1 + in.RAJ + r.RTH); });
    book.slip(r.IB1, "VBE 0,6 en vez de 0,7", [&] { return (in.V - 0.6f - r.VTH) / (in.RB1 + in.RAJ + (in.B1 + 1) * r.RTH); });
    r.IC1 = book.figure("IC1", in.B1 * r.IB1);
    r.IE1 = book.figure("IE1", (in.B1 + 1) * r.IB1);
    book.route(r.IE1, [&] { return r.IC1 + r.IB1; });
    book.slip(r.IE1, "IE1 igual a IC1", [&] { return r.IC1; });
    r.VE1 = book.figure("VE1", r.IE1 * r.RTH + r.VTH);
    r.IB2 = book.figure("IB2", (r.VE1 - VBE) / in.RB2);
    book.slip(r.IB2, "VBE 0,6 en vez de 0,7", [&] { return (r.VE1 - 0.6f) / in.RB2; });
    book.slip(r.IB2, "sin restar VBE", [&] { return r.VE1 / in.RB2; });
    r.IC2 = book.figure("IC2", in.B2 * r.IB2);
    r.IC2MAX = book.figure("IC2MAX", (in.V - in.VLED - VCE2) / in.RC2);
    r.PRB1 = book.figure("PRB1", in.RB1 * r.IB1 * r.IB1);
    r.PRAJ = book.figure("PRAJ", in.RAJ * r.IB1 * r.IB1);
    r.PRE = book.figure("PRE", r.VE1 * r.VE1 / in.RE);
    r.PRB2 = book.figure("PRB2", in.RB2 * r.IB2 * r.IB2);
    // RC2 is rated at the saturation current, whatever the verdict.
    r.PRC2 = book.figure("PRC2", in.RC2 * r.IC2MAX * r.IC2MAX);
    // The battery taken as a wire.
    r.PTBJ1 = book.figure("PTBJ1", (in.V - r.VE1) * r.IC1);
    // No battery: the whole base current of transistor 1 leaves by its emitter.
    r.VELA = book.figure("VELA", (in.V - VBE - r.VTH) / (in.RB1 + in.RAJ + r.RTH) * r.RTH + r.VTH);
    r.saturated = book.verdict(kSaturated.name, r.IC2 > r.IC2MAX);
    r.cut_off = book.verdict(kCutOff.name, r.VELA < VBE);
    return r;
  }

  template <class N>
  static void present(Screen& screen, const Inputs<N>& in, const Results<N>& r) {
    show_two_scales(screen, "\nIB1 =%f A =%f mA", {"IB1", "A"}, r.IB1);
    // VCE1 is shown with the battery taken as a wire and is not kept.
    show_two_scales(screen, "\nIC1 =%f A =%f mA    VCE1 =%f V (Con pila=cable)", {"IC1", "A"}, r.IC1,
                    Fig{{"VCE1", "V"}, in.V - r.VE1});
    show_two_scales(screen, "\nIE1 =%f A =%f mA", {"IE1", "A"}, r.IE1);
    show_two_scales(screen, "\nVE1 = %f V =%f mV", {"VE1", "V"}, r.VE1);
    show_two_scales(screen, "\nIB2 =%f A =%f mA", {"IB2", "A"}, r.IB2);
    show_two_scales(screen, "\nIC2 (si TBJ2 zona activa)=%f A =%f mA", {"IC2", "A"}, r.IC2);
    show_two_scales(screen, "\nIC2MAX (Calculada a VCE2=0.1V) =%f A =%f mA", {"IC2MAX", "A"}, r.IC2MAX);
    show_verdict(screen, kSaturated, r.saturated);
    show_two_scales(screen, "\nPRB1 =%f W =%f mW    PRAJ =%f W =%f mW", {"PRB1", "W"}, r.PRB1, {"PRAJ", "W"}, r.PRAJ);
    show_two_scales(screen, "\nPRE =%f W =%f mW", {"PRE", "W"}, r.PRE);
    show_two_scales(screen, "\nPRB2 =%f W =%f mW    PRC2 =%f W =%f mW", {"PRB2", "W"}, r.PRB2, {"PRC2", "W"}, r.PRC2);
    show_two_scales(screen, "\nPTBJ1 =%f W =%f mW (Con un cable en lugar de la pila)", {"PTBJ1", "W"}, r.PTBJ1);
    show_verdict(screen, kCutOff, r.cut_off, Fig{{"VELA", "V"}, r.VELA});
  }

  // The picture compares the emitter of transistor 1 without the battery
  // with the VBE that transistor 2 needs: VELA whether or not the screen
  // shows it.
  static void picture(PictureValues& values, const Inputs<Quantity>& /*in*/, const Results<Quantity>& r) {
    const Quantity VBE = kVBE;
    values.push_back({{"VELA", "V"}, static_cast<double>(r.VELA)});
    values.push_back({{"VBE", "V"}, static_cast<double>(VBE)});
  }

  // The exercise a teacher would set: resistors of the series, a supply as
  // sold, current gains of the exercises, an LED's drop; the charger in the
  // regime of one of its worked examples: transistor 2 saturated with the
  // battery and cut off without it, or neither, every current positive and
  // transistor 1 with 0.7 V across it at least.
  static void exercise(ExerciseDraw& draw, Inputs<Quantity>& in, DrawnExercise& /*later*/) {
    static constexpr float kLedDrops[] = {1.8f, 2, 2.2f};
    in.RE = draw.resistor(47, 1000);
    in.RB2 = draw.resistor(470, 220000);
    in.V = draw.supply(6, 24);
    in.RB1 = draw.resistor(1000, 47000);
    in.RAJ = draw.resistor(1000, 10000);
    in.B1 = draw.current_gain(50, 300);
    in.B2 = draw.current_gain(50, 300);
    in.VLED = draw.one_of(kLedDrops);
    in.RC2 = draw.resistor(220, 2200);
  }
  static bool fits(const Inputs<Quantity>& in, const Results<Quantity>& r, const DrawnExercise& /*later*/) {
    return r.saturated == r.cut_off && r.IB1 > 0.0f && r.IB2 > 0.0f && r.IC2MAX > 0.0f && in.V - r.VE1 >= kVBE;
  }
};

}  // namespace

extern const Formula F71;
constinit const Formula F71 = describe<BatteryCharger>({
    .number = 71,
    .heading = "\n\nCARGADOR DE PILAS\n"
               "-----------------------------------------------------",
    .directory_line = "\n F71 ->Cargador de pilas y baterias",
    .separator = "\n---------------------------------------------------",
});
