// Definitions copied from the formulas, each written once over a book (as a
// formula's compute step will be) and once as the formula's file writes it
// with quantities, for the tests of traced numbers and workings.
#pragma once

#include <cmath>

#include "core/numbers/books.h"
#include "core/numbers/quantity.h"

namespace sample {

// Formula 36: the bias point, from VBB, VEE, VCC, RB, RE, RC and B.
template <class N>
struct Circuit {
  N VBB, VEE, VCC, RB, RE, RC, B;
};
template <class N>
struct Bias {
  N IB, IC, IE, VCE;
};

template <class Book>
Circuit<typename Book::Number> circuit(Book& book, const float (&v)[7]) {
  return {book.input("VBB", v[0]), book.input("VEE", v[1]), book.input("VCC", v[2]), book.input("RB", v[3]),
          book.input("RE", v[4]),  book.input("RC", v[5]),  book.input("B", v[6])};
}

template <class Book>
Bias<typename Book::Number> bias(Book& book, const Circuit<typename Book::Number>& c) {
  const auto VBE = book.constant("VBE", 0.7f);
  Bias<typename Book::Number> p;
  p.IB = book.figure("IB", (c.VBB - c.VEE - VBE) / ((1 + c.B) * c.RE + c.RB));
  p.IC = book.figure("IC", c.B * p.IB);
  p.IE = book.figure("IE", p.IC + p.IB);
  p.VCE = book.figure("VCE", -p.IE * c.RE - c.VEE + c.VCC - c.RC * p.IC);
  return p;
}

// As formulas/36.cpp writes it.
inline Bias<Quantity> bias_as_written(const float (&v)[7]) {
  const Circuit<Quantity> c{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
  const Quantity VBE = 0.7f;
  Bias<Quantity> p;
  p.IB = (c.VBB - c.VEE - VBE) / ((1 + c.B) * c.RE + c.RB);
  p.IC = c.B * p.IB;
  p.IE = p.IC + p.IB;
  p.VCE = -p.IE * c.RE - c.VEE + c.VCC - c.RC * p.IC;
  return p;
}

// Formula 12: R3 connected across R2.
template <class N>
struct Divider {
  N VAB, RP, VAB2;
};

template <class Book>
Divider<typename Book::Number> divider(Book& book, const float (&v)[4]) {
  const auto V = book.input("V", v[0]);
  const auto R1 = book.input("R1", v[1]);
  const auto R2 = book.input("R2", v[2]);
  const auto R3 = book.input("R3", v[3]);
  Divider<typename Book::Number> r;
  r.VAB = book.figure("VAB", V * R2 / (R1 + R2));
  r.RP = book.figure("RP", 1 / (1 / R2 + 1 / R3));
  r.VAB2 = book.figure("VAB2", V * r.RP / (R1 + r.RP));
  return r;
}

inline Divider<Quantity> divider_as_written(const float (&v)[4]) {
  const Quantity V = v[0], R1 = v[1], R2 = v[2], R3 = v[3];
  Divider<Quantity> r;
  r.VAB = V * R2 / (R1 + R2);
  r.RP = 1 / (1 / R2 + 1 / R3);
  r.VAB2 = V * r.RP / (R1 + r.RP);
  return r;
}

// Formula 49: the gain of stage 2, whose RE2 term is left out when D is 0.
// IC2 is taken as given here.
constexpr double kVT = 0.025;
constexpr double kEarlyRatio = 0.0001;

template <class N>
struct Stage2 {
  N gm2, ro2, Zc2, RCL2, AV2;
};

template <class Book>
Stage2<typename Book::Number> stage2(Book& book, const float (&v)[5]) {
  const auto IC2 = book.input("IC2", v[0]);
  const auto D = book.input("D", v[1]);
  const auto RE2 = book.input("RE2", v[2]);
  const auto RC2 = book.input("RC2", v[3]);
  const auto RL = book.input("RL", v[4]);
  Stage2<typename Book::Number> r;
  r.gm2 = book.figure("gm2", IC2 / kVT);
  r.ro2 = book.figure("ro2", 1 / (r.gm2 * kEarlyRatio));
  r.Zc2 = book.figure("Zc2", 1 / (1 / r.ro2 + 1 / RC2 + 1 / RL));
  r.RCL2 = book.figure("RCL2", 1 / (1 / RC2 + 1 / RL));
  if (D == 0) {
    r.AV2 = book.figure("AV2", -(1 - D) * r.gm2 * r.Zc2);
  } else {
    r.AV2 = book.figure("AV2", -(1 - D) * r.gm2 * r.Zc2 - D * r.RCL2 / RE2);
  }
  return r;
}

inline Stage2<Quantity> stage2_as_written(const float (&v)[5]) {
  const Quantity IC2 = v[0], D = v[1], RE2 = v[2], RC2 = v[3], RL = v[4];
  Stage2<Quantity> r;
  r.gm2 = IC2 / kVT;
  r.ro2 = 1 / (r.gm2 * kEarlyRatio);
  r.Zc2 = 1 / (1 / r.ro2 + 1 / RC2 + 1 / RL);
  r.RCL2 = 1 / (1 / RC2 + 1 / RL);
  if (D == 0) {
    r.AV2 = -(1 - D) * r.gm2 * r.Zc2;
  } else {
    r.AV2 = -(1 - D) * r.gm2 * r.Zc2 - D * r.RCL2 / RE2;
  }
  return r;
}

// Formula 108: the heat sink, down to the side of a square fin.
constexpr double kFin = 0.0025;

template <class N>
struct Sink {
  N TJ, RDA, AREA, LADO;
};

template <class Book>
Sink<typename Book::Number> sink(Book& book, const float (&v)[6]) {
  const auto TJmax = book.input("TJmax", v[0]);
  const auto TA = book.input("TA", v[1]);
  const auto K = book.input("K", v[2]);
  const auto P = book.input("P", v[3]);
  const auto RJC = book.input("RJC", v[4]);
  const auto RCD = book.input("RCD", v[5]);
  Sink<typename Book::Number> r;
  r.TJ = book.figure("TJ", TJmax * K);
  r.RDA = book.figure("RDA", (r.TJ - TA) / P - (RJC + RCD));
  r.AREA = book.figure("AREA", 1 / (r.RDA * kFin));
  r.LADO = book.figure("LADO", sqrt_in_double(r.AREA));
  return r;
}

inline Sink<Quantity> sink_as_written(const float (&v)[6]) {
  const Quantity TJmax = v[0], TA = v[1], K = v[2], P = v[3], RJC = v[4], RCD = v[5];
  Sink<Quantity> r;
  r.TJ = TJmax * K;
  r.RDA = (r.TJ - TA) / P - (RJC + RCD);
  r.AREA = 1 / (r.RDA * kFin);
  r.LADO = std::sqrt(static_cast<double>(r.AREA.stored()));
  return r;
}

}  // namespace sample
