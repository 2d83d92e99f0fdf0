// The values a formula asks for, declared once, each bound to its member of
// the formula's inputs struct: the dialogue prompts for them, a table finds
// them in its columns by the same names, and a pass takes each through its
// book under that name.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/numbers/quantity.h"

// One value a pass asks for. Its name is the quantity's, as the prompt says
// it; a table's column for it has that name, and its header may give the
// unit after it ("RA (ohms)").
struct InputField {
  const char* name;
  const char* unit;  // as the screens write units ("ohms", "V", "C/W"); "" for a number without one
  const char* prompt;
  const char* heading = nullptr;  // printed just before the prompt
  bool answer = false;            // an answer read with "%d", not a quantity
  int asked_when = 0;             // asked only when the pass's answer is this; 0: always
  int first_answer = 0;           // an answer's value before the student has given one

  // The dialogue asks for it before the pass shows anything.
  constexpr bool asked_first() const { return !answer && asked_when == 0; }
};

// The values a pass was given: one per input, in order (an answer's slot
// unused), and the answer.
struct GivenValues {
  std::span<const Quantity> values;
  int answer = 0;
};

// Where a pass takes the values it is given, by the position of their
// inputs. Those asked first are all there when the pass starts; the
// dialogue asks for any other (a sub-menu's answer, an analysis's value)
// when the pass takes it, while a table's row, or values given in a test,
// have them all.
class PassInputs {
 public:
  // An input asked first.
  Quantity first(std::size_t input) const { return first_[input]; }
  // Any other input, and the answer.
  virtual Quantity later(std::size_t input) = 0;
  virtual int answer(std::size_t input) = 0;

 protected:
  explicit PassInputs(std::span<const Quantity> first) : first_(first) {}
  ~PassInputs() = default;

 private:
  std::span<const Quantity> first_;
};

class GivenInputs final : public PassInputs {
 public:
  explicit GivenInputs(GivenValues given) : PassInputs(given.values), given_(given) {}
  Quantity later(std::size_t input) override { return given_.values[input]; }
  int answer(std::size_t /*input*/) override { return given_.answer; }

 private:
  GivenValues given_;
};

// Each value a pass on `given` was given, as `each(name, value)` in the
// order of `fields`: the quantities as stored, the answer as its number,
// and none of the inputs another answer asks for.
template <class Each>
void for_each_given(std::span<const InputField> fields, const GivenValues& given, Each each) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const InputField& field = fields[i];
    if (field.answer) {
      each(field.name, static_cast<double>(given.answer));
    } else if (field.asked_when == 0 || field.asked_when == given.answer) {
      each(field.name, static_cast<double>(given.values[i]));
    }
  }
}

// An input with no member of the inputs struct: an answer, or a value the
// pass takes itself where it needs it (formula 36's analyses).
struct NoMember {};

// An input and its member: `member(in)` is that member of an inputs struct
// of any number type, `[](auto& in) -> auto& { return in.RA; }`.
template <class Member>
struct BoundInput {
  InputField field;
  Member member;
};

template <class Member>
constexpr BoundInput<Member> bind(const InputField& field, Member member) {
  return {field, member};
}
constexpr BoundInput<NoMember> unbound(const InputField& field) { return {field, {}}; }

namespace inputs_detail {
// Not a constant expression: a name that is no input does not compile.
inline std::size_t no_input_of_this_name() { return 0; }
}  // namespace inputs_detail

// A formula's inputs in the dialogue's order, each with its member.
template <class... Members>
class InputList {
 public:
  constexpr explicit InputList(const BoundInput<Members>&... inputs) : bound_(inputs...), fields_{inputs.field...} {}

  constexpr std::span<const InputField> fields() const { return fields_; }
  // The position of the input of this name, as a constant.
  constexpr std::size_t index_of(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (name == fields_[i].name) return i;
    }
    return inputs_detail::no_input_of_this_name();
  }
  // Every input with a member is one the dialogue asks for first.
  constexpr bool members_asked_first() const {
    constexpr bool without_member[] = {std::is_same_v<Members, NoMember>...};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!without_member[i] && !fields_[i].asked_first()) return false;
    }
    return true;
  }

  // The pass's inputs struct in the book's numbers: each input with a
  // member (every one asked first), as `book.input(name, value)`, in order.
  template <template <class> class Inputs, class Book>
  Inputs<typename Book::Number> take(Book& book, const PassInputs& values) const {
    Inputs<typename Book::Number> in{};
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (take_one(book, values, I, std::get<I>(bound_), in), ...);
    }(std::index_sequence_for<Members...>{});
    return in;
  }

  // The other way: each input with a member, from an inputs struct of
  // quantities into its place in `values`.
  template <class Inputs>
  void put(const Inputs& in, std::span<Quantity> values) const {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (put_one(in, values, I, std::get<I>(bound_)), ...);
    }(std::index_sequence_for<Members...>{});
  }

 private:
  template <class Book, class Member, class In>
  static void take_one(Book& book, const PassInputs& values, std::size_t input, const BoundInput<Member>& bound,
                       In& in) {
    if constexpr (!std::is_same_v<Member, NoMember>) bound.member(in) = book.input(bound.field.name, values.first(input));
  }

  template <class In, class Member>
  static void put_one(const In& in, std::span<Quantity> values, std::size_t input, const BoundInput<Member>& bound) {
    if constexpr (!std::is_same_v<Member, NoMember>) values[input] = bound.member(in);
  }

  std::tuple<BoundInput<Members>...> bound_;
  std::array<InputField, sizeof...(Members)> fields_;
};
