// The dialogue primitives: formatted text, prompts and reads, the closing
// repeat question, and the screen that prints what a formula's present step
// reports.
#pragma once

#include <string_view>
#include <type_traits>

#include "core/numbers/quantity.h"
#include "core/runtime/screen.h"
#include "platform/console.h"
#include "platform/number_text.h"

namespace detail {
template <class T>
PrintArg print_arg(const T& value) {
  if constexpr (std::is_integral_v<T>) {
    return PrintArg{true, 0.0, static_cast<int>(value)};
  } else {
    // A value passed to "%f" travels as a double, like a C variadic argument.
    return PrintArg{false, static_cast<double>(static_cast<Extended>(value)), 0};
  }
}
// The formatted text once the format has been checked against the argument
// types.
template <class... Args>
void print_checked(Console& console, const char* format, const Args&... args) {
  const PrintArg packed[] = {print_arg(args)..., PrintArg{}};
  console.print_formatted(format, packed, sizeof...(Args));
}
}  // namespace detail

// printf's text on the console. Quantities print exactly; Extended values
// formed at print time are rounded to double, as arguments of "%f" are.
template <class... Args>
void print_formatted(Console& console, FormatString<PrintKind<std::type_identity_t<Args>>...> format, const Args&... args) {
  detail::print_checked(console, format.text, args...);
}

// Prints the prompt exactly as given, then reads one number ("%f", or with
// an SI prefix when the console's value syntax says so) of a quantity in
// `unit` (as the screens write it, "" for none), which a unit typed after
// it under -p must be.
void read_quantity(Console& console, std::string_view prompt, std::string_view unit, Quantity& target);
// Reads one integer ("%d"); prints nothing.
void read_choice(Console& console, int& answer);

// The closing step of a pass: separator, repeat question, pass flag.
void ask_repeat(Console& console, std::string_view separator, int& pass);

// The dialogue's screen: every line, verdict and text printed on the console
// exactly as reported.
class ConsoleScreen : public Screen {
 public:
  explicit ConsoleScreen(Console& console) : console_(console) {}
  void clear() override { console_.clrscr(); }
  void text(std::string_view literal) override { console_.print(literal); }
  void line(const ScreenLine& line) override { console_.print_formatted(line.format, line.args.data(), line.args.size()); }
  void verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) override;

 private:
  Console& console_;
};
