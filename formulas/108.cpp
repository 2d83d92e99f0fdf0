// Formula 108: sizing the heat sink of a power transistor, from its thermal
// resistances, the temperatures and the power it dissipates.
#include "core/runtime/formula.h"

namespace {

constexpr InputList kInputs{
    bind({"TJmax", "C", "\nTemperatura de juntura maxima TJmax (C) hoja de datos ="},
         [](auto& in) -> auto& { return in.TJmax; }),
    bind({"TA", "C", "\nTemperatura ambiente TA (C)="}, [](auto& in) -> auto& { return in.TA; }),
    bind({"RJA", "C/W", "\nResistencia Termica Juntura Ambiente (SD) TJA c/w (hoja de datos) ="},
         [](auto& in) -> auto& { return in.RJA; }),
    bind({"K", "", "\nFactor de seguridad K (0,1- ...0,5-...1)"}, [](auto& in) -> auto& { return in.K; }),
    bind({"P", "W", "\nPotencia disipada por el transistor P (W)="}, [](auto& in) -> auto& { return in.P; }),
    bind({"RJC", "C/W", "\nResistencia Termica Juntura Carcaza RJC c/w (hoja de datos) ="},
         [](auto& in) -> auto& { return in.RJC; }),
    bind({"RCD", "C/W", "\nResistencia Termica Carcaza Disipador RCD c/w (tabla) ="},
         [](auto& in) -> auto& { return in.RCD; }),
};

// Watts that one square centimetre of white fin passes to the ambient per
// degree, in the worst condition; double precision.
constexpr double kFin = 0.0025;

struct HeatSink {
  template <class N>
  struct Inputs {
    N TJmax, TA, RJA, K, P, RJC, RCD;
  };
  static constexpr const auto& inputs = kInputs;

  template <class N>
  struct Results {
    N TJ, PMAX, RDA, AREA, LADO, TC;
  };

  template <class Book, class N = typename Book::Number>
  static Results<N> compute(Book& book, const Inputs<N>& in) {
    Results<N> r;
    r.TJ = book.figure("TJ", in.TJmax * in.K);
    r.PMAX = book.figure("PMAX", (in.TJmax - in.TA) / in.RJA);
    // The whole path from junction to ambient at the power P, less the
    // transistor's own junction-to-case and case-to-sink resistances.
    r.RDA = book.figure("RDA", (r.TJ - in.TA) / in.P - (in.RJC + in.RCD));
    r.AREA = book.figure("AREA", 1 / (r.RDA * kFin));
    // The square root works in double precision, on the stored area.
    r.LADO = book.figure("LADO", sqrt_in_double(r.AREA));
    // The rise of the case above the ambient: TA is not added.
    r.TC = book.figure("TC", (r.RDA + in.RCD) * in.P);
    return r;
  }

  // The results get a screen of their own, headed like the first.
  template <class N>
  static void present(Screen& screen, const Inputs<N>& in, const Results<N>& r) {
    screen.clear();
    screen.text("\nCALCULO DE DISIPADORES");
    screen.text("\n-----------------------------------------------------");
    show_line(screen, "\nTJmax =%.2f C", Fig{{"TJmax", "C"}, in.TJmax});
    show_line(screen, "\nRJA =%.2f C/W", Fig{{"RJA", "C/W"}, in.RJA});
    show_line(screen, "\nPMAX(sin disipador) =%.3f W", Fig{{"PMAX", "W"}, r.PMAX});
    show_line(screen, "\nFactor de seguridad =%.1f", Fig{{"Factor de seguridad", ""}, in.K});
    show_line(screen, "\nTJ deseada =%.2f C", Fig{{"TJ deseada", "C"}, r.TJ});
    show_line(screen, "\nPTransistor =%.2f W", Fig{{"PTransistor", "W"}, in.P});
    show_line(screen, "\nRJC =%.2f C/W", Fig{{"RJC", "C/W"}, in.RJC});
    show_line(screen, "\nRCD =%.2f C/W", Fig{{"RCD", "C/W"}, in.RCD});
    show_line(screen, "\nRDA (DISIPADOR) =%.2f W", Fig{{"RDA", "W"}, r.RDA});
    screen.text("\nArea Aleta (BLANCA -Peor condicion-) ");
    show_line(screen, "\nRectangular =%.3f cm2   Lado Aleta cuadrada =%.3f  cm", Fig{{"Rectangular", "cm2"}, r.AREA},
              Fig{{"Lado Aleta cuadrada", "cm"}, r.LADO});
    show_line(screen, "\nTemp Carcaza =%.2f C", Fig{{"Temp Carcaza", "C"}, r.TC});
  }

  // The picture's ladder of temperatures, from the ambient up the path of P:
  // the sink, RDA P above TA, and the case, whose rise above TA the screen
  // shows as Temp Carcaza. Written with the screen's two decimals.
  static void picture(PictureValues& values, const Inputs<Quantity>& in, const Results<Quantity>& r) {
    const Quantity TD = in.TA + r.RDA * in.P;
    const Quantity TCase = in.TA + r.TC;
    values.push_back({{"TD", "C"}, static_cast<double>(TD), 2});
    values.push_back({{"TC", "C"}, static_cast<double>(TCase), 2});
  }

  // The exercise a teacher would set: a power transistor of a data sheet
  // (TO-220 and TO-3 figures), a mica washer with grease, a lab's ambient,
  // and a power it cannot take without a heat sink, which one of at most
  // 1000 cm2 of fin lets it take.
  static void exercise(ExerciseDraw& draw, Inputs<Quantity>& in, DrawnExercise& /*later*/) {
    static constexpr float kJunctions[] = {150, 175, 200};
    static constexpr float kAmbients[] = {25, 30, 35, 40};
    static constexpr float kJunctionAmbient[] = {35, 40, 50, 62.5f, 70, 80};
    static constexpr float kSafety[] = {0.5f, 0.6f, 0.7f, 0.8f};
    static constexpr float kPowers[] = {5, 8, 10, 12, 15, 20, 25, 30};
    static constexpr float kJunctionCase[] = {0.5f, 1, 1.25f, 1.5f, 2, 3};
    static constexpr float kCaseSink[] = {0.2f, 0.3f, 0.5f, 1};
    in.TJmax = draw.one_of(kJunctions);
    in.TA = draw.one_of(kAmbients);
    in.RJA = draw.one_of(kJunctionAmbient);
    in.K = draw.one_of(kSafety);
    in.P = draw.one_of(kPowers);
    in.RJC = draw.one_of(kJunctionCase);
    in.RCD = draw.one_of(kCaseSink);
  }
  static bool fits(const Inputs<Quantity>& in, const Results<Quantity>& r, const DrawnExercise& /*later*/) {
    constexpr float kLargestFin = 1000;
    return r.PMAX < in.P && r.RDA > 0.0f && r.AREA <= kLargestFin;
  }
};

}  // namespace

// RDA is a thermal resistance, whatever its line says.
constexpr FigureUnit kFigureUnits[] = {{"RDA", "C/W"}};

extern const Formula F108;
constinit const Formula F108 = describe<HeatSink>({
    .number = 108,
    .heading = "\n\nCALCULO DE DISIPADORES"
               "\n-----------------------------------------------------",
    .directory_line = "\n F108 ->Calculo de Disipadores",
    .separator = "\n---------------------------------------------------",
    .figure_units = kFigureUnits,
});
