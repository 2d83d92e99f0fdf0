// One table of the spellings of each unit, folded to lower case, and the
// rule a unit typed after a value keeps.
#include "platform/unit_spellings.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// A constant, so that no run of the program pays for it before it is
// needed.
struct UnitSpellings {
  std::string_view unit;
  std::array<std::string_view, 8> spellings;  // the unused ones empty, at the end
};
constexpr UnitSpellings kUnitSpellings[] = {
    {"V", {"v", "volt", "volts", "voltio", "voltios"}},
    {"ohms",
     {"ohms", "ohm", "omhs", "ohmio", "ohmios", "\xCE\xA9" /* Ω */, "\xCF\x89" /* ω */, "\xE2\x84\xA6" /* ohm sign */}},
    {"F", {"f", "farad", "farads", "faradio", "faradios"}},
    {"W", {"w", "watt", "watts", "vatio", "vatios"}},
    {"C", {"c", "\xC2\xB0\x63" /* °c */, "\xC2\xBA\x63" /* ºc */, "grados", "grados c"}},
    {"C/W", {"c/w", "\xC2\xB0\x63/w", "\xC2\xBA\x63/w", "k/w"}},
};

}  // namespace

bool is_spelling_of(std::string_view folded, std::string_view unit) {
  if (folded.empty()) return false;
  for (const UnitSpellings& entry : kUnitSpellings) {
    if (entry.unit != unit) continue;
    return std::find(entry.spellings.begin(), entry.spellings.end(), folded) != entry.spellings.end();
  }
  return false;
}

bool is_typed_unit_of(std::string_view typed, std::string_view unit) {
  std::string folded(typed.size(), '\0');
  std::transform(typed.begin(), typed.end(), folded.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return is_spelling_of(folded, unit);
}

bool unit_fits(std::string_view typed, std::string_view unit) { return typed.empty() || is_typed_unit_of(typed, unit); }

std::string expected_unit_words(std::string_view unit) {
  return unit.empty() ? std::string("aquí no lleva unidad") : "la unidad aquí es " + std::string(unit);
}
