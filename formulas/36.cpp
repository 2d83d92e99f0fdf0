// Formula 36: the bias point of a bipolar transistor fed from three signed
// supplies, then on request its saturation or its small-signal analysis.
#include "core/runtime/formula.h"

namespace {

// The sub-menu answers that run an analysis; any other answer runs none.
constexpr int kSaturation = 1;
constexpr int kSmallSignal = 2;

// The circuit, the sub-menu answer, and the one value each analysis asks
// for. Kept from pass to pass: a failed read of the answer runs the analysis
// named last time, the small-signal one before any answer was read.
constexpr InputList kInputs{
    bind({"VBB", "V", "\nVBB(volts)="}, [](auto& c) -> auto& { return c.VBB; }),
    bind({"VEE", "V", "VEE(volts)="}, [](auto& c) -> auto& { return c.VEE; }),
    bind({"VCC", "V", "VCC(volts)="}, [](auto& c) -> auto& { return c.VCC; }),
    bind({"RB", "ohms", "RB (omhs) ="}, [](auto& c) -> auto& { return c.RB; }),
    bind({"RE", "ohms", "RE (omhs)="}, [](auto& c) -> auto& { return c.RE; }),
    bind({"RC", "ohms", "RC (ohms)="}, [](auto& c) -> auto& { return c.RC; }),
    bind({"B", "", "B ="}, [](auto& c) -> auto& { return c.B; }),
    unbound({.name = "analisis",
             .unit = "",
             .prompt = "\n 1)Analizar saturacion 2) Analisis en alterna 3)Salir",
             .answer = true,
             .first_answer = kSmallSignal}),
    unbound({.name = "VCES",
             .unit = "V",
             .prompt = "  VCES =",
             .heading = "\n Transistor saturado",
             .asked_when = kSaturation}),
    unbound({.name = "RL",
             .unit = "ohms",
             .prompt = "\nRL (ohms)=",
             .heading = "\n--------------------------------------------------\nGanancias e impedancias",
             .asked_when = kSmallSignal}),
};
constexpr std::size_t kAnswer = kInputs.index_of("analisis");
constexpr std::size_t kVCES = kInputs.index_of("VCES");
constexpr std::size_t kRL = kInputs.index_of("RL");

// The circuit as the student types it.
template <class N>
struct Circuit {
  N VBB, VEE, VCC, RB, RE, RC, B;
};

// Set once on entry, single precision. VBE is shown and enters IB and IES.
constexpr float kVBE = 0.7f;
constexpr float kGmDivisor = 0.025f;
constexpr float kRoFactor = 0.0001f;

// Below this collector-emitter voltage the transistor has left its active
// zone. Double precision: a VCE stored as the float nearest 0.7 lies below it.
constexpr double kActiveZone = 0.7;
constexpr Verdict kActive{"ZONA ACTIVA", "\n NO ESTA EN LA ZONA ACTIVA!!!", nullptr};

// Ohms to kilohms and amperes to milliamperes, applied only when a line is
// printed, so the stored value never changes.
constexpr float kDisplay = 1000.0f;

// The currents, voltage and powers of the bias point.
template <class N>
struct BiasPoint {
  N IB, IC, IE, VCE, PRB, PRC, PRE, PT;
  bool out_of_active_zone;
};

// The currents with the transistor saturated at VCES.
template <class N>
struct Saturation {
  N IES, ICS, IBS, PRCS;
};

// The parameters of the hybrid-pi model at the bias point.
template <class N>
struct HybridPi {
  N gm, rpi, ro, ru, rd;
};

// Gain and impedances of one amplifier configuration.
template <class N>
struct Configuration {
  N AV, Zin, Zout;
};
template <class N>
struct Configurations {
  Configuration<N> without_re, with_re, common_base;
};

// Solves the base loop for IB, then the collector loop for VCE.
template <class Book, class N = typename Book::Number>
BiasPoint<N> solve_bias(Book& book, const Circuit<N>& c) {
  const auto VBE = book.constant("VBE", kVBE);
  BiasPoint<N> p;
  p.IB = book.figure("IB", (c.VBB - c.VEE - VBE) / ((1 + c.B) * c.RE + c.RB));
  book.slip(p.IB, "sin (1 + B) en RE", [&] { return (c.VBB - c.VEE - VBE) / (c.RE + c.RB); });
  book.slip(p.IB, "VBE 0,6 en vez de 0,7", [&] { return (c.VBB - c.VEE - 0.6f) / ((1 + c.B) * c.RE + c.RB); });
  p.IC = book.figure("IC", c.B * p.IB);
  p.IE = book.figure("IE", p.IC + p.IB);
  book.route(p.IE, [&] { return (1 + c.B) * p.IB; });
  book.slip(p.IE, "IE igual a IC", [&] { return p.IC; });
  p.VCE = book.figure("VCE", -p.IE * c.RE - c.VEE + c.VCC - c.RC * p.IC);
  book.slip(p.VCE, "IC en vez de IE en RE", [&] { return -p.IC * c.RE - c.VEE + c.VCC - c.RC * p.IC; });
  p.PRB = book.figure("PRB", c.RB * p.IB * p.IB);
  p.PRC = book.figure("PRC", c.RC * p.IC * p.IC);
  p.PRE = book.figure("PRE", c.RE * p.IE * p.IE);
  p.PT = book.figure("PT", p.VCE * p.IC);
  p.out_of_active_zone = book.verdict(kActive.name, p.VCE < kActiveZone);
  return p;
}

// The current gain plays no part, so it runs whatever the bias point was.
template <class Book, class N = typename Book::Number>
Saturation<N> saturate(Book& book, const Circuit<N>& c, const N& VCES) {
  const auto VBE = book.constant("VBE", kVBE);
  Saturation<N> s;
  s.IES = book.figure("IES", ((c.VBB - VBE - c.VEE) * c.RC + (c.VCC - VCES - c.VEE) * c.RB) /
                                 (c.RB * c.RC + c.RC * c.RE + c.RB * c.RE));
  s.ICS = book.figure("ICS", (c.VCC - VCES - c.VEE - s.IES * c.RE) / c.RC);
  s.IBS = book.figure("IBS", s.IES - s.ICS);
  s.PRCS = book.figure("PRCS", c.RC * s.ICS * s.ICS);
  return s;
}

template <class Book, class N = typename Book::Number>
HybridPi<N> hybrid_pi(Book& book, const Circuit<N>& c, const BiasPoint<N>& p) {
  HybridPi<N> h;
  h.gm = book.figure("gm", p.IC / kGmDivisor);
  h.rpi = book.figure("rpi", c.B / h.gm);
  h.ro = book.figure("ro", 1 / (h.gm * kRoFactor));
  h.ru = book.figure("ru", c.B * h.ro);
  h.rd = book.figure("rd", 1 / h.gm);
  return h;
}

// The three amplifiers built on this bias point, loaded with RL. Each figure
// has a name of its own; the screen labels all three gains AV.
template <class Book, class N = typename Book::Number>
Configurations<N> configurations(Book& book, const Circuit<N>& c, const HybridPi<N>& h, const N& RL) {
  Configurations<N> k;
  k.without_re.AV = book.figure("AV_sin_RE", -h.gm * (1 / (1 / h.ro + 1 / c.RC + 1 / RL)));
  k.without_re.Zin = book.figure("Zin_sin_RE", h.rpi * c.RB / (h.rpi + c.RB));
  k.without_re.Zout = book.figure("Zout_sin_RE", h.ro * c.RC / (h.ro + c.RC));
  k.with_re.AV = book.figure("AV_con_RE", -(c.RC * RL / c.RE) / (c.RC + RL));
  k.with_re.Zin = book.figure("Zin_con_RE", (c.B * c.RE + h.rpi) * c.RB / (c.RB + h.rpi + c.B * c.RE));
  k.with_re.Zout = book.figure("Zout_con_RE", c.RC);
  k.common_base.AV = book.figure("AV_base_comun", h.gm * c.RC * RL / (c.RC + RL));
  k.common_base.Zin = book.figure("Zin_base_comun", 1 / (1 / h.rd + 1 / c.RE + 1 / h.rpi));
  k.common_base.Zout = book.figure("Zout_base_comun", c.RC);
  return k;
}

// A line with the value in its unit, in milli- and in micro-units.
template <class N>
void show_scaled(Screen& screen, FormatString<double, double, double> format, const Label& label, const N& x) {
  show_three_scales(screen, format, label, x, 1000, 1000000);
}

template <class N>
void present_bias(Screen& screen, const BiasPoint<N>& p) {
  // Stands right after the entry of B: no newline of its own.
  show_line(screen, "VBE =%f", Fig{{"VBE", ""}, kVBE});
  show_scaled(screen, "\nIB =%f A =%f mA =%f uA", {"IB", "A"}, p.IB);
  show_scaled(screen, "\nIC =%f A =%f mA =%f uA", {"IC", "A"}, p.IC);
  show_scaled(screen, "\nIE =%f A =%f mA =%f uA", {"IE", "A"}, p.IE);
  show_scaled(screen, "\nVCE =%f V =%f mV =%f uV", {"VCE", "V"}, p.VCE);
  show_verdict(screen, kActive, p.out_of_active_zone);
  show_scaled(screen, "\nPRC =%f W =%f mW =%f uW", {"PRC", "W"}, p.PRC);
  show_scaled(screen, "\nPRE =%f W =%f mW =%f uW", {"PRE", "W"}, p.PRE);
  show_scaled(screen, "\nPRB =%f W =%f mW =%f uW", {"PRB", "W"}, p.PRB);
  show_scaled(screen, "\nPT =%f W =%f mW =%f", {"PT", "W"}, p.PT);
}

// Both analyses start their screen by recalling the supplies and resistors.
template <class N>
void show_recap(Screen& screen, const Circuit<N>& c) {
  show_line(screen, "\n\nVBB =%f V VCC =%f V VEE =%f V", Fig{{"VBB", "V"}, c.VBB}, Fig{{"VCC", "V"}, c.VCC},
            Fig{{"VEE", "V"}, c.VEE});
  show_line(screen, "\n\nRB =%f K RC =%f ohms RE =%f ohms", Fig{{"RB", "K"}, c.RB / kDisplay},
            Fig{{"RC", "ohms"}, c.RC}, Fig{{"RE", "ohms"}, c.RE});
}

// The bias point is no longer shown.
template <class N>
void present_saturation(Screen& screen, const Circuit<N>& c, const Saturation<N>& s) {
  screen.clear();
  show_recap(screen, c);
  show_scaled(screen, "\n\nIBS =%f A =%f mA =%f uA", {"IBS", "A"}, s.IBS);
  show_scaled(screen, "\nICS =%f A =%f mA =%f uA", {"ICS", "A"}, s.ICS);
  show_scaled(screen, "\nIES =%f A =%f mA =%f uA", {"IES", "A"}, s.IES);
  show_scaled(screen, "\nPRCS =%f W =%f mW =%f uW", {"PRCS", "W"}, s.PRCS);
}

template <class N>
void present_hybrid_pi(Screen& screen, const Circuit<N>& c, const BiasPoint<N>& p, const HybridPi<N>& h) {
  screen.clear();
  screen.text("\nPARAMETROS DEL MODELO HIBRIDO PI (F87 en calculadora)");
  show_recap(screen, c);
  show_line(screen, "\nIC =%f mA VCE =%f V   HFE =%f", Fig{{"IC", "mA"}, p.IC * kDisplay}, Fig{{"VCE", "V"}, p.VCE},
            Fig{{"HFE", ""}, c.B});
  show_line(screen, "\ngm =%f A/V \nrpi =%f ohms\nro =%f K\nrd =%f ohms\nru =%f K", Fig{{"gm", "A/V"}, h.gm},
            Fig{{"rpi", "ohms"}, h.rpi}, Fig{{"ro", "K"}, h.ro / kDisplay}, Fig{{"rd", "ohms"}, h.rd},
            Fig{{"ru", "K"}, h.ru / kDisplay});
}

// The heading of a configuration and the names of its three figures.
struct ConfigurationText {
  const char* heading;
  Label AV, Zin, Zout;
};
constexpr ConfigurationText kWithoutRE{"\nConfiguracion EMISOR COMUN SIN RE",
                                       {"AV EMISOR COMUN SIN RE", ""},
                                       {"Zin EMISOR COMUN SIN RE", "ohms"},
                                       {"Zout EMISOR COMUN SIN RE", "ohms"}};
constexpr ConfigurationText kWithRE{"\nConfiguracion EMISOR COMUN CON RE",
                                    {"AV EMISOR COMUN CON RE", ""},
                                    {"Zin EMISOR COMUN CON RE", "ohms"},
                                    {"Zout EMISOR COMUN CON RE", "ohms"}};
constexpr ConfigurationText kCommonBase{"\nConfiguracion BASE COMUN",
                                        {"AV BASE COMUN", ""},
                                        {"Zin BASE COMUN", "ohms"},
                                        {"Zout BASE COMUN", "ohms"}};

template <class N>
void show_configuration(Screen& screen, const ConfigurationText& text, const Configuration<N>& k) {
  screen.text(text.heading);
  show_line(screen, "\nAV =%f  Zin =%f ohms  Zout =%f ohms", Fig{text.AV, k.AV}, Fig{text.Zin, k.Zin},
            Fig{text.Zout, k.Zout});
}

template <class N>
void present_configurations(Screen& screen, const Configurations<N>& k) {
  show_configuration(screen, kWithoutRE, k.without_re);
  show_configuration(screen, kWithRE, k.with_re);
  show_configuration(screen, kCommonBase, k.common_base);
}

struct TransistorBias {
  template <class N>
  using Inputs = Circuit<N>;
  static constexpr const auto& inputs = kInputs;

  template <class Book, class N = typename Book::Number>
  static BiasPoint<N> compute(Book& book, const Circuit<N>& c) {
    return solve_bias(book, c);
  }

  template <class N>
  static void present(Screen& screen, const Circuit<N>& /*c*/, const BiasPoint<N>& bias) {
    present_bias(screen, bias);
  }

  // After the bias point, the analysis the sub-menu's answer names, with the
  // one value it asks for: the dialogue asks for it there, between the
  // lines, and a table reads it from its row.
  template <class Book, class N = typename Book::Number>
  static void analyse(Book& book, Screen& screen, const Circuit<N>& c, const BiasPoint<N>& bias, PassInputs& values) {
    const int answer = values.answer(kAnswer);
    if (answer == kSaturation) {
      const N VCES = book.input("VCES", values.later(kVCES));
      present_saturation(screen, c, saturate(book, c, VCES));
    }
    if (answer == kSmallSignal) {
      const HybridPi<N> h = hybrid_pi(book, c, bias);
      present_hybrid_pi(screen, c, bias, h);
      const N RL = book.input("RL", values.later(kRL));
      present_configurations(screen, configurations(book, c, h, RL));
    }
  }

  // The picture's DC load line of the collector loop, VCE = VCC - VEE - RC
  // IC - RE IE with IE = IC + IC / B as the bias point has it, so that the Q
  // point lies on it: its cut-off end (IC = 0), its saturation end (VCE =
  // 0), and the active-zone limit.
  static void picture(PictureValues& values, const Circuit<Quantity>& c, const BiasPoint<Quantity>& /*bias*/) {
    const Quantity VCEcut = c.VCC - c.VEE;
    const Quantity ICsat = (c.VCC - c.VEE) / (c.RC + c.RE + c.RE / c.B);
    values.push_back({{"VCEcorte", "V"}, static_cast<double>(VCEcut)});
    values.push_back({{"ICsat", "A"}, static_cast<double>(ICsat)});
    values.push_back({{"VCEactiva", "V"}, kActiveZone});
  }

  // The exercise a teacher would set: supplies as sold (VEE at ground or
  // below it), resistors of the series and a current gain of the exercises,
  // a transistor in its active zone with a volt of VCE at least; then one of
  // the analyses, the saturation at a VCES of a data sheet, its currents
  // positive, or the small signal with a load RL.
  static void exercise(ExerciseDraw& draw, Circuit<Quantity>& c, DrawnExercise& later) {
    static constexpr float kSaturationVoltages[] = {0.1f, 0.2f, 0.3f};
    c.VBB = draw.supply(3, 12);
    c.VEE = draw.below(2) == 0 ? Quantity(0) : Quantity(-draw.supply(5, 15));
    c.VCC = draw.supply(5, 24);
    c.RB = draw.resistor(10000, 470000);
    c.RE = draw.resistor(100, 4700);
    c.RC = draw.resistor(470, 10000);
    c.B = draw.current_gain(50, 300);
    later.answer = draw.below(2) == 0 ? kSaturation : kSmallSignal;
    if (later.answer == kSaturation) {
      later.values[kVCES] = draw.one_of(kSaturationVoltages);
    } else {
      later.values[kRL] = draw.resistor(1000, 100000);
    }
  }
  static bool fits(const Circuit<Quantity>& c, const BiasPoint<Quantity>& bias, const DrawnExercise& later) {
    constexpr float kLeastVCE = 1;
    if (!(bias.IB > 0.0f && bias.VCE >= kLeastVCE) || bias.out_of_active_zone) return false;
    if (later.answer != kSaturation) return true;
    PlainBook book;
    const Saturation<Quantity> s = saturate(book, c, later.values[kVCES]);
    return s.IBS > 0.0f && s.ICS > 0.0f;
  }
};

}  // namespace

extern const Formula F36;
constinit const Formula F36 = describe<TransistorBias>({
    .number = 36,
    .heading = "\n-----------------------------------------------"
               "\nPOLARIZACION DEL TRANSISTOR (fuentes con signo)",
    .directory_line = "\n F36 ->Polarizacion del TBJ -*Incluye Analisis en alterna",
    .separator = "\n---------------------------------------------------",
});
