// Formula 36: the bias point of a bipolar transistor fed from three signed
// supplies, then on request its saturation or its small-signal analysis.
#include "formulas/formulas.h"
#include "shell/dialogue.h"

namespace {

// Below this collector-emitter voltage the transistor has left its active
// zone. Double precision: a VCE stored as the float nearest 0.7 lies below it.
constexpr double kActiveZone = 0.7;

// Ohms to kilohms and amperes to milliamperes, applied only when a line is
// printed, so the stored value never changes.
constexpr float kDisplay = 1000.0f;

// The sub-menu answers that run an analysis; any other answer runs none.
constexpr int kSaturation = 1;
constexpr int kSmallSignal = 2;

// The circuit as the student types it, asked for on every pass.
struct Circuit {
  Quantity VBB, VEE, VCC, RB, RE, RC, B;
};

// The currents, voltage and powers of the bias point.
struct BiasPoint {
  Quantity IB, IC, IE, VCE, PRB, PRC, PRE, PT;
};

// The parameters of the hybrid-pi model at the bias point.
struct HybridPi {
  Quantity gm, rpi, ro, ru, rd;
};

// A line with the value in its unit, in milli- and in micro-units.
void show_scaled(Console& console, FormatString<double, double, double> format, Quantity x) {
  show_three_scales(console, format, x, 1000, 1000000);
}

void read_circuit(Console& console, Circuit& c) {
  read_quantity(console, "\nVBB(volts)=", c.VBB);
  read_quantity(console, "VEE(volts)=", c.VEE);
  read_quantity(console, "VCC(volts)=", c.VCC);
  read_quantity(console, "RB (omhs) =", c.RB);
  read_quantity(console, "RE (omhs)=", c.RE);
  read_quantity(console, "RC (ohms)=", c.RC);
  read_quantity(console, "B =", c.B);
}

// Solves the base loop for IB, then the collector loop for VCE.
BiasPoint solve_bias(const Circuit& c, Quantity VBE) {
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

void show_bias(Console& console, const BiasPoint& p) {
  show_scaled(console, "\nIB =%f A =%f mA =%f uA", p.IB);
  show_scaled(console, "\nIC =%f A =%f mA =%f uA", p.IC);
  show_scaled(console, "\nIE =%f A =%f mA =%f uA", p.IE);
  show_scaled(console, "\nVCE =%f V =%f mV =%f uV", p.VCE);
  if (p.VCE < kActiveZone) console.print("\n NO ESTA EN LA ZONA ACTIVA!!!");
  show_scaled(console, "\nPRC =%f W =%f mW =%f uW", p.PRC);
  show_scaled(console, "\nPRE =%f W =%f mW =%f uW", p.PRE);
  show_scaled(console, "\nPRB =%f W =%f mW =%f uW", p.PRB);
  show_scaled(console, "\nPT =%f W =%f mW =%f", p.PT);
}

// Both analyses start their screen by recalling the supplies and resistors.
void show_recap(Console& console, const Circuit& c) {
  printf(console, "\n\nVBB =%f V VCC =%f V VEE =%f V", c.VBB, c.VCC, c.VEE);
  printf(console, "\n\nRB =%f K RC =%f ohms RE =%f ohms", c.RB / kDisplay, c.RC, c.RE);
}

// The currents with the transistor saturated at the VCES the student gives;
// the current gain plays no part, so it runs whatever the bias point was.
void analyse_saturation(Console& console, const Circuit& c, Quantity VBE, Quantity& VCES) {
  console.print("\n Transistor saturado");
  read_quantity(console, "  VCES =", VCES);
  const Quantity IES =
      ((c.VBB - VBE - c.VEE) * c.RC + (c.VCC - VCES - c.VEE) * c.RB) / (c.RB * c.RC + c.RC * c.RE + c.RB * c.RE);
  const Quantity ICS = (c.VCC - VCES - c.VEE - IES * c.RE) / c.RC;
  const Quantity IBS = IES - ICS;
  const Quantity PRCS = c.RC * ICS * ICS;

  console.clrscr();
  show_recap(console, c);
  show_scaled(console, "\n\nIBS =%f A =%f mA =%f uA", IBS);
  show_scaled(console, "\nICS =%f A =%f mA =%f uA", ICS);
  show_scaled(console, "\nIES =%f A =%f mA =%f uA", IES);
  show_scaled(console, "\nPRCS =%f W =%f mW =%f uW", PRCS);
}

HybridPi hybrid_pi(const Circuit& c, const BiasPoint& p, Quantity gm_divisor, Quantity ro_factor) {
  HybridPi h;
  h.gm = p.IC / gm_divisor;
  h.rpi = c.B / h.gm;
  h.ro = 1 / (h.gm * ro_factor);
  h.ru = c.B * h.ro;
  h.rd = 1 / h.gm;
  return h;
}

// Prints the gain and impedances of one configuration, as stored.
void show_configuration(Console& console, const char* heading, Quantity AV, Quantity Zin, Quantity Zout) {
  console.print(heading);
  printf(console, "\nAV =%f  Zin =%f ohms  Zout =%f ohms", AV, Zin, Zout);
}

// Gains and impedances of the three amplifiers built on this bias point.
void show_configurations(Console& console, const Circuit& c, const HybridPi& h, Quantity RL) {
  Quantity AV, Zin, Zout;
  AV = -h.gm * (1 / (1 / h.ro + 1 / c.RC + 1 / RL));
  Zin = h.rpi * c.RB / (h.rpi + c.RB);
  Zout = h.ro * c.RC / (h.ro + c.RC);
  show_configuration(console, "\nConfiguracion EMISOR COMUN SIN RE", AV, Zin, Zout);

  AV = -(c.RC * RL / c.RE) / (c.RC + RL);
  Zin = (c.B * c.RE + h.rpi) * c.RB / (c.RB + h.rpi + c.B * c.RE);
  Zout = c.RC;
  show_configuration(console, "\nConfiguracion EMISOR COMUN CON RE", AV, Zin, Zout);

  AV = h.gm * c.RC * RL / (c.RC + RL);
  Zin = 1 / (1 / h.rd + 1 / c.RE + 1 / h.rpi);
  Zout = c.RC;
  show_configuration(console, "\nConfiguracion BASE COMUN", AV, Zin, Zout);
}

// The hybrid-pi parameters, then the three configurations with the load RL.
void analyse_small_signal(Console& console, const Circuit& c, const BiasPoint& p, Quantity gm_divisor,
                          Quantity ro_factor, Quantity& RL) {
  console.clrscr();
  console.print("\nPARAMETROS DEL MODELO HIBRIDO PI (F87 en calculadora)");
  const HybridPi h = hybrid_pi(c, p, gm_divisor, ro_factor);
  show_recap(console, c);
  printf(console, "\nIC =%f mA VCE =%f V   HFE =%f", p.IC * kDisplay, p.VCE, c.B);
  printf(console, "\ngm =%f A/V \nrpi =%f ohms\nro =%f K\nrd =%f ohms\nru =%f K", h.gm, h.rpi, h.ro / kDisplay, h.rd,
         h.ru / kDisplay);
  console.print("\n--------------------------------------------------");
  console.print("\nGanancias e impedancias");
  read_quantity(console, "\nRL (ohms)=", RL);
  show_configurations(console, c, h, RL);
}

}  // namespace

int F36(Console& console) {
  const Quantity VBE = 0.7f;
  const Quantity gm_divisor = 0.025f;
  const Quantity ro_factor = 0.0001f;
  int pass = 1;
  // Kept from pass to pass: a failed read of the answer runs the analysis
  // named last time, the small-signal one before any answer was read.
  int option = kSmallSignal;
  Circuit circuit;
  Quantity VCES, RL;
  while (pass == 1) {
    console.clrscr();
    console.print("\n-----------------------------------------------");
    console.print("\nPOLARIZACION DEL TRANSISTOR (fuentes con signo)");
    read_circuit(console, circuit);
    printf(console, "VBE =%f", VBE);
    const BiasPoint bias = solve_bias(circuit, VBE);
    show_bias(console, bias);

    console.print("\n 1)Analizar saturacion 2) Analisis en alterna 3)Salir");
    read_choice(console, option);
    if (option == kSaturation) analyse_saturation(console, circuit, VBE, VCES);
    if (option == kSmallSignal) analyse_small_signal(console, circuit, bias, gm_divisor, ro_factor, RL);

    ask_repeat(console, "\n---------------------------------------------------", pass);
  }
  return 0;
}
