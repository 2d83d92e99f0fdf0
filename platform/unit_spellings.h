// The ways a teacher or a student writes each unit the formulas' inputs
// have: in a header's parentheses ("V (volts)", "C (F)") and after a value
// typed under -p ("4k7 ohm", "100nF", "25°C").
#pragma once

#include <string_view>

// Whether `folded`, a unit in lower case (accents folded, as headers are
// compared), is a way of writing `unit`, an input's unit as the screens
// write it ("ohms", "V", "F", "W", "C", "C/W"). An empty `folded` is none.
bool is_spelling_of(std::string_view folded, std::string_view unit);

// The same for a unit as typed, in any case: "Ohm", "V", "nF"'s "F", "°C".
bool is_typed_unit_of(std::string_view typed, std::string_view unit);
