// The dialogue primitives shared by the menu and every formula module.
#include "shell/dialogue.h"

#include "platform/number_reading.h"

namespace {
// The milli factor of the two-scale lines, single precision (exact).
constexpr float kMilli = 1000.0f;
}  // namespace

void read_quantity(Console& console, const char* prompt, Quantity& target) {
  console.print(prompt);
  float value = 0.0f;
  // The number is read into a local first, so when read_value returns false the target keeps the
  // value it had before the prompt.
  if (read_value(console, value)) target = value;
}

void read_choice(Console& console, int& answer) { read_int(console, answer); }

// Both factors apply to x itself, not to each other: with k1 = 1000 and k2 = 1000000, an x of 2
// gives 2, 2000 and 2000000.
void show_three_scales(Console& console, FormatString<double, double, double> format, Quantity x, double k1, double k2) {
  detail::print_checked(console, format.text, x, x * k1, x * k2);
}

void show_two_scales(Console& console, FormatString<double, double> format, Quantity x) {
  detail::print_checked(console, format.text, x, x * kMilli);
}

// The format takes each quantity beside its scaled value: x = 2, y = 3 gives 2, 2000, 3, 3000.
void show_two_scales(Console& console, FormatString<double, double, double, double> format, Quantity x, Quantity y) {
  detail::print_checked(console, format.text, x, x * kMilli, y, y * kMilli);
}

// The last figure is passed unscaled.
void show_two_scales(Console& console, FormatString<double, double, double> format, Quantity x, Plain then) {
  detail::print_checked(console, format.text, x, x * kMilli, then.value);
}

void ask_repeat(Console& console, const char* separator, int& pass) {
  console.print(separator);
  console.print("\n 1)Repetir formula 2)Salir. >>");
  read_choice(console, pass);
}
