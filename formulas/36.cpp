// Formula 36: the bias point of a bipolar transistor fed from three signed
// supplies, then on request its saturation or its small-signal analysis.
#include <iterator>

#include "core/dialogue.h"
#include "formulas/formulas.h"

namespace {

// The sub-menu answers that run an analysis; any other answer runs none.
constexpr int kSaturation = 1;
constexpr int kSmallSignal = 2;

// The circuit, the sub-menu answer, and the one value each analysis asks for.
constexpr InputField kInputs[] = {
    {"VBB", "V", "\nVBB(volts)="},
    {"VEE", "V", "VEE(volts)="},
    {"VCC", "V", "VCC(volts)="},
    {"RB", "ohms", "RB (omhs) ="},
    {"RE", "ohms", "RE (omhs)="},
    {"RC", "ohms", "RC (ohms)="},
    {"B", "", "B ="},
    {"analisis", "", "\n 1)Analizar saturacion 2) Analisis en alterna 3)Salir", nullptr, true},
    {"VCES", "V", "  VCES =", "\n Transistor saturado", false, kSaturation},
    {"RL", "ohms", "\nRL (ohms)=", "\n--------------------------------------------------\nGanancias e impedancias", false,
     kSmallSignal},
};
constexpr std::size_t kCircuitInputs = 7;
constexpr std::size_t kAnswer = 7;
constexpr std::size_t kVCES = 8;
constexpr std::size_t kRL = 9;
constexpr std::span<const InputField> kCircuitFields = std::span<const InputField>(kInputs).first(kCircuitInputs);

// The circuit as the student types it, in the order of kInputs.
struct Circuit {
  Quantity VBB, VEE, VCC, RB, RE, RC, B;
};
static_assert(sizeof(Circuit) == kCircuitInputs * sizeof(Quantity));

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
struct BiasPoint {
  Quantity IB, IC, IE, VCE, PRB, PRC, PRE, PT;
};

// The currents with the transistor saturated at VCES.
struct Saturation {
  Quantity IES, ICS, IBS, PRCS;
};

// The parameters of the hybrid-pi model at the bias point.
struct HybridPi {
  Quantity gm, rpi, ro, ru, rd;
};

// Gain and impedances of one amplifier configuration.
struct Configuration {
  Quantity AV, Zin, Zout;
};
struct Configurations {
  Configuration without_re, with_re, common_base;
};

// Solves the base loop for IB, then the collector loop for VCE.
BiasPoint solve_bias(const Circuit& c) {
  const Quantity VBE = kVBE;
  BiasPoint p;
  p.IB = (c.VBB - c.VEE - VBE) / ((1 + c.B) * c.RE + c.RB);
  p.IC = c.B * p.IB;
  p.IE = p.IC + p.IB;
  p.VCE = -p.IE * c.RE - c.VEE + c.VCC - c.RC * p.IC;
  p.PRB = c.RB * p.IB * p.IB;
  p.PRC = c.RC * p.IC * p.IC;
  p.PRE = c.RE * p.IE * p.IE;
  p.PT = p.VCE * p.IC;
  return p;
}

// The current gain plays no part, so it runs whatever the bias point was.
Saturation saturate(const Circuit& c, Quantity VCES) {
  const Quantity VBE = kVBE;
  Saturation s;
  s.IES = ((c.VBB - VBE - c.VEE) * c.RC + (c.VCC - VCES - c.VEE) * c.RB) / (c.RB * c.RC + c.RC * c.RE + c.RB * c.RE);
  s.ICS = (c.VCC - VCES - c.VEE - s.IES * c.RE) / c.RC;
  s.IBS = s.IES - s.ICS;
  s.PRCS = c.RC * s.ICS * s.ICS;
  return s;
}

HybridPi hybrid_pi(const Circuit& c, const BiasPoint& p) {
  const Quantity gm_divisor = kGmDivisor;
  const Quantity ro_factor = kRoFactor;
  HybridPi h;
  h.gm = p.IC / gm_divisor;
  h.rpi = c.B / h.gm;
  h.ro = 1 / (h.gm * ro_factor);
  h.ru = c.B * h.ro;
  h.rd = 1 / h.gm;
  return h;
}

// The three amplifiers built on this bias point, loaded with RL.
Configurations configurations(const Circuit& c, const HybridPi& h, Quantity RL) {
  Configurations k;
  k.without_re.AV = -h.gm * (1 / (1 / h.ro + 1 / c.RC + 1 / RL));
  k.without_re.Zin = h.rpi * c.RB / (h.rpi + c.RB);
  k.without_re.Zout = h.ro * c.RC / (h.ro + c.RC);
  k.with_re.AV = -(c.RC * RL / c.RE) / (c.RC + RL);
  k.with_re.Zin = (c.B * c.RE + h.rpi) * c.RB / (c.RB + h.rpi + c.B * c.RE);
  k.with_re.Zout = c.RC;
  k.common_base.AV = h.gm * c.RC * RL / (c.RC + RL);
  k.common_base.Zin = 1 / (1 / h.rd + 1 / c.RE + 1 / h.rpi);
  k.common_base.Zout = c.RC;
  return k;
}

// A line with the value in its unit, in milli- and in micro-units.
void show_scaled(Screen& screen, FormatString<double, double, double> format, const Label& label, Quantity x) {
  show_three_scales(screen, format, label, x, 1000, 1000000);
}

void present_bias(Screen& screen, const BiasPoint& p) {
  const Quantity VBE = kVBE;
  // Stands right after the entry of B: no newline of its own.
  printf(screen, "VBE =%f", Fig{{"VBE", ""}, VBE});
  show_scaled(screen, "\nIB =%f A =%f mA =%f uA", {"IB", "A"}, p.IB);
  show_scaled(screen, "\nIC =%f A =%f mA =%f uA", {"IC", "A"}, p.IC);
  show_scaled(screen, "\nIE =%f A =%f mA =%f uA", {"IE", "A"}, p.IE);
  show_scaled(screen, "\nVCE =%f V =%f mV =%f uV", {"VCE", "V"}, p.VCE);
  state(screen, kActive, p.VCE < kActiveZone);
  show_scaled(screen, "\nPRC =%f W =%f mW =%f uW", {"PRC", "W"}, p.PRC);
  show_scaled(screen, "\nPRE =%f W =%f mW =%f uW", {"PRE", "W"}, p.PRE);
  show_scaled(screen, "\nPRB =%f W =%f mW =%f uW", {"PRB", "W"}, p.PRB);
  show_scaled(screen, "\nPT =%f W =%f mW =%f", {"PT", "W"}, p.PT);
}

// Both analyses start their screen by recalling the supplies and resistors.
void show_recap(Screen& screen, const Circuit& c) {
  printf(screen, "\n\nVBB =%f V VCC =%f V VEE =%f V", Fig{{"VBB", "V"}, c.VBB}, Fig{{"VCC", "V"}, c.VCC},
         Fig{{"VEE", "V"}, c.VEE});
  printf(screen, "\n\nRB =%f K RC =%f ohms RE =%f ohms", Fig{{"RB", "K"}, c.RB / kDisplay}, Fig{{"RC", "ohms"}, c.RC},
         Fig{{"RE", "ohms"}, c.RE});
}

// The bias point is no longer shown.
void present_saturation(Screen& screen, const Circuit& c, const Saturation& s) {
  screen.clear();
  show_recap(screen, c);
  show_scaled(screen, "\n\nIBS =%f A =%f mA =%f uA", {"IBS", "A"}, s.IBS);
  show_scaled(screen, "\nICS =%f A =%f mA =%f uA", {"ICS", "A"}, s.ICS);
  show_scaled(screen, "\nIES =%f A =%f mA =%f uA", {"IES", "A"}, s.IES);
  show_scaled(screen, "\nPRCS =%f W =%f mW =%f uW", {"PRCS", "W"}, s.PRCS);
}

void present_hybrid_pi(Screen& screen, const Circuit& c, const BiasPoint& p, const HybridPi& h) {
  screen.clear();
  screen.text("\nPARAMETROS DEL MODELO HIBRIDO PI (F87 en calculadora)");
  show_recap(screen, c);
  printf(screen, "\nIC =%f mA VCE =%f V   HFE =%f", Fig{{"IC", "mA"}, p.IC * kDisplay}, Fig{{"VCE", "V"}, p.VCE},
         Fig{{"HFE", ""}, c.B});
  printf(screen, "\ngm =%f A/V \nrpi =%f ohms\nro =%f K\nrd =%f ohms\nru =%f K", Fig{{"gm", "A/V"}, h.gm},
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

void show_configuration(Screen& screen, const ConfigurationText& text, const Configuration& k) {
  screen.text(text.heading);
  printf(screen, "\nAV =%f  Zin =%f ohms  Zout =%f ohms", Fig{text.AV, k.AV}, Fig{text.Zin, k.Zin},
         Fig{text.Zout, k.Zout});
}

void present_configurations(Screen& screen, const Configurations& k) {
  show_configuration(screen, kWithoutRE, k.without_re);
  show_configuration(screen, kWithRE, k.with_re);
  show_configuration(screen, kCommonBase, k.common_base);
}

// The picture's DC load line of the collector loop, VCE = VCC - VEE - RC IC
// - RE IE with IE = IC + IC / B as the bias point has it, so that the Q point
// lies on it: its cut-off end (IC = 0), its saturation end (VCE = 0), and the
// active-zone limit.
void picture(Screen& screen, const Circuit& c) {
  const Quantity VCEcut = c.VCC - c.VEE;
  const Quantity ICsat = (c.VCC - c.VEE) / (c.RC + c.RE + c.RE / c.B);
  screen.picture_value({{"VCEcorte", "V"}, static_cast<double>(VCEcut)});
  screen.picture_value({{"ICsat", "A"}, static_cast<double>(ICsat)});
  screen.picture_value({{"VCEactiva", "V"}, kActiveZone});
}

// After the bias point, the analysis the answer names. `take(i)` gives the
// value of input i when the analysis needs it: the dialogue asks for it
// there, between the lines, and a table reads it from its row.
template <class TakeValue>
void analyse(Screen& screen, const Circuit& c, const BiasPoint& bias, int answer, TakeValue take) {
  screen.input(kInputs[kAnswer].name, answer);
  if (answer == kSaturation) {
    const Quantity VCES = take(kVCES);
    screen.input(kInputs[kVCES].name, static_cast<double>(VCES));
    present_saturation(screen, c, saturate(c, VCES));
  }
  if (answer == kSmallSignal) {
    const HybridPi h = hybrid_pi(c, bias);
    present_hybrid_pi(screen, c, bias, h);
    const Quantity RL = take(kRL);
    screen.input(kInputs[kRL].name, static_cast<double>(RL));
    present_configurations(screen, configurations(c, h, RL));
  }
  if (screen.draws_pictures()) picture(screen, c);
}

// The circuit's part of a pass: its values reported, its bias point shown.
BiasPoint bias_pass(Screen& screen, const Quantity* values, const Circuit& c) {
  report_inputs(screen, kCircuitFields, values);
  const BiasPoint bias = solve_bias(c);
  present_bias(screen, bias);
  return bias;
}

// A table's pass: every value is in its row.
void table_pass(const PassValues& values, Screen& screen) {
  const Circuit c = make_inputs<Circuit>(values.quantities);
  const BiasPoint bias = bias_pass(screen, values.quantities, c);
  analyse(screen, c, bias, values.answer, [&values](std::size_t i) { return values.quantities[i]; });
}

}  // namespace

const TableFormula kTable36{36, kInputs, table_pass};

int F36(Console& console, Screen& screen) {
  int pass = 1;
  // Kept from pass to pass: a failed read of the answer runs the analysis
  // named last time, the small-signal one before any answer was read; a
  // failed read of a value leaves the one it had.
  int option = kSmallSignal;
  Quantity values[std::size(kInputs)];
  while (pass == 1) {
    console.clrscr();
    console.print("\n-----------------------------------------------");
    console.print("\nPOLARIZACION DEL TRANSISTOR (fuentes con signo)");
    read_inputs(console, kCircuitFields, values);
    const Circuit c = make_inputs<Circuit>(values);
    const BiasPoint bias = bias_pass(screen, values, c);
    console.print(kInputs[kAnswer].prompt);
    read_choice(console, option);
    analyse(screen, c, bias, option, [&console, &values](std::size_t i) {
      read_inputs(console, std::span(kInputs).subspan(i, 1), &values[i]);
      return values[i];
    });
    screen.pass_done();
    ask_repeat(console, "\n---------------------------------------------------", pass);
  }
  return 0;
}
