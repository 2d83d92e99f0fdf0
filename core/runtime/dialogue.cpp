// The dialogue primitives shared by the menu and every formula's passes.
#include "core/runtime/dialogue.h"

#include "platform/number_reading.h"

void read_quantity(Console& console, std::string_view prompt, std::string_view unit, Quantity& target) {
  console.print(prompt);
  float value = 0.0f;
  // A failed read leaves `target` with the value it had, since only a successful one is stored.
  if (read_value(console, value, unit)) target = value;
}

void read_choice(Console& console, int& answer) { read_int(console, answer); }

void ask_repeat(Console& console, std::string_view separator, int& pass) {
  console.print(separator);
  console.print("\n 1)Repetir formula 2)Salir. >>");
  read_choice(console, pass);
}

void ConsoleScreen::verdict(const Verdict& verdict, bool holds, const ScreenLine& when_holds) {
  if (holds) {
    line(when_holds);
  } else if (verdict.otherwise != nullptr) {
    // The alternative is plain text without arguments, so it skips the formatted path of `line`; a
    // verdict with a null `otherwise` prints nothing when it fails.
    console_.print(verdict.otherwise);
  }
}
