// The books a pass names its values in: each input, named constant, figure
// and verdict is named once, where the compute step defines it,
//
//   const auto VBE = book.constant("VBE", kVBE);
//   r.IB = book.figure("IB", (c.VBB - c.VEE - VBE) / ((1 + c.B) * c.RE + c.RB));
//
// and the book decides what that costs. PlainBook (numbers are Quantity)
// only stores, as the code did before there were books: every call inlines
// to the value itself. TracingBook (numbers are Traced) also records each
// name in the pass's graph, so that each figure knows its definition.
// SheetBook traces too, and replaces each figure the student's sheet gives
// by the student's value once its own value is recorded, so that one pass in
// definition order gives every figure as recomputed from the student's
// earlier figures (v').
//
// Beside a figure's definition, the other right ways to work it out and
// the common slips in working it, each a function of the pass's values:
//
//   book.route(r.IE, [&] { return (1 + c.B) * r.IB; });
//   book.slip(r.IB, "sin (1 + B) en RE", [&] { return (c.VBB - c.VEE - VBE) / (c.RE + c.RB); });
//
// A value the present step forms for printing only, which no figure
// stores, takes its routes by its line's label:
//
//   book.route("Duty Cicle segun definicion general", [&] { return r.TH / r.TT * kPercent; });
//
// Only a pass over a student's sheet (SheetBook) calls them, and records
// what they give from the student's own figures; every other book leaves
// them uncalled. A route may read figures defined after its own (I1M from
// I2M and I3M), and is then written after them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "core/numbers/quantity.h"
#include "core/numbers/trace.h"

class PlainBook {
 public:
  using Number = Quantity;
  static constexpr Quantity input(std::string_view /*name*/, Quantity value) { return value; }
  // A named constant keeps its own width (0.7f, or the double 0.7).
  template <class T>
  static constexpr T constant(const char* /*name*/, T value) {
    return value;
  }
  // Storing rounds to single precision once, as storing a Quantity does.
  template <class T>
  static constexpr Quantity figure(const char* /*name*/, const T& definition) {
    return Quantity(definition);
  }
  static constexpr bool verdict(std::string_view /*name*/, bool holds) { return holds; }
  template <class F>
  static constexpr void route(const Quantity& /*figure*/, F&& /*value*/) {}
  template <class F>
  static constexpr void route(std::string_view /*printed*/, F&& /*value*/) {}
  template <class F>
  static constexpr void slip(const Quantity& /*figure*/, const char* /*name*/, F&& /*value*/) {}
};

// A figure's value on the student's sheet, in the unit the figure is stored
// in, stored as a typed value is (rounded to single precision).
struct SheetValue {
  std::string_view name;
  float value;
};
// The order of a sheet's names: the shorter first, names of a length by
// their bytes (quick to decide for the short names figures have).
bool sheet_before(std::string_view a, std::string_view b);
// The place of `name` in a sheet sorted by sheet_before: the first value
// whose name is not before it.
std::size_t sheet_place(std::span<const SheetValue> sheet, std::string_view name);

class TracingBook {
 public:
  using Number = Traced;
  explicit TracingBook(Recorder& recorder) : recorder_(recorder) {}

  Traced input(std::string_view name, Quantity value);
  template <class T>
    requires trace_detail::is_plain<T>
  TracedExtended constant(const char* name, T value) {
    return named_constant(name, Extended(value), trace_detail::width_of<T>());
  }
  template <class T>
    requires trace_detail::is_plain<T> || trace_detail::is_traced<T>
  Traced figure(const char* name, const T& definition) {
    const auto& widened = trace_detail::widened(definition);
    return define(name, trace_detail::ref_of(widened));
  }
  // A comparison becomes the verdict of this name; its outcome is returned.
  bool verdict(std::string_view name, const TracedTest& test);
  // One of constants only has nothing to record.
  static bool verdict(std::string_view /*name*/, bool holds) { return holds; }
  // Another right way to work `figure` out, and a common slip, named.
  template <class F>
  void route(const Traced& figure, F&& value) {
    if (alternatives_) alternative(figure, nullptr, value());
  }
  // Another right way to work out a value formed for printing only, by
  // the label its line gives it.
  template <class F>
  void route(std::string_view printed, F&& value) {
    if (alternatives_) alternative(Traced(), nullptr, value(), printed);
  }
  template <class F>
  void slip(const Traced& figure, const char* name, F&& value) {
    if (alternatives_) alternative(figure, name, value());
  }

  Recorder& recorder() const { return recorder_; }

 protected:
  TracingBook(Recorder& recorder, std::span<const SheetValue> sheet)
      : recorder_(recorder), sheet_(sheet), alternatives_(true) {}

 private:
  TracedExtended named_constant(const char* name, Extended value, Width width);
  // A name as the formula writes it, a literal.
  Traced define(const char* literal, trace_detail::OperandRef source);
  // A route has no slip's name (nullptr).
  template <class T>
  void alternative(const Traced& figure, const char* slip, const T& value, std::string_view printed = {}) {
    const auto& widened = trace_detail::widened(value);
    record_alternative(figure, slip, trace_detail::ref_of(widened), printed);
  }
  void record_alternative(const Traced& figure, const char* slip, trace_detail::OperandRef value,
                          std::string_view printed);

  Recorder& recorder_;
  std::span<const SheetValue> sheet_;
  bool alternatives_ = false;  // whether routes and slips are worked out
};

class SheetBook : public TracingBook {
 public:
  // The sheet, sorted by sheet_before, must outlive the pass. A figure not on it
  // keeps the value its definition gives. Routes and slips are worked out
  // from the sheet's figures.
  SheetBook(Recorder& recorder, std::span<const SheetValue> sheet) : TracingBook(recorder, sheet) {}
};
