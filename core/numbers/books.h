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
#pragma once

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
  static constexpr T constant(std::string_view /*name*/, T value) {
    return value;
  }
  // Storing rounds to single precision once, as storing a Quantity does.
  template <class T>
  static constexpr Quantity figure(std::string_view /*name*/, const T& definition) {
    return Quantity(definition);
  }
  static constexpr bool verdict(std::string_view /*name*/, bool holds) { return holds; }
};

// A figure's value on the student's sheet, in the unit the figure is stored
// in, stored as a typed value is (rounded to single precision).
struct SheetValue {
  std::string_view name;
  float value;
};

class TracingBook {
 public:
  using Number = Traced;
  explicit TracingBook(Recorder& recorder) : recorder_(recorder) {}

  Traced input(std::string_view name, Quantity value);
  template <class T>
    requires trace_detail::is_plain<T>
  TracedExtended constant(std::string_view name, T value) {
    return named_constant(name, Extended(value), trace_detail::width_of<T>());
  }
  template <class T>
    requires trace_detail::is_plain<T> || trace_detail::is_traced<T>
  Traced figure(std::string_view name, const T& definition) {
    const auto& widened = trace_detail::widened(definition);
    return define(name, trace_detail::ref_of(widened));
  }
  // A comparison becomes the verdict of this name; its outcome is returned.
  bool verdict(std::string_view name, const TracedTest& test);
  // One of constants only has nothing to record.
  static bool verdict(std::string_view /*name*/, bool holds) { return holds; }

  Recorder& recorder() const { return recorder_; }

 protected:
  TracingBook(Recorder& recorder, std::span<const SheetValue> sheet) : recorder_(recorder), sheet_(sheet) {}

 private:
  TracedExtended named_constant(std::string_view name, Extended value, Width width);
  Traced define(std::string_view name, trace_detail::OperandRef source);

  Recorder& recorder_;
  std::span<const SheetValue> sheet_;
};

class SheetBook : public TracingBook {
 public:
  // The sheet must outlive the pass. A figure not on it keeps the value its
  // definition gives.
  SheetBook(Recorder& recorder, std::span<const SheetValue> sheet) : TracingBook(recorder, sheet) {}
};
