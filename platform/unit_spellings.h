// The ways a teacher or a student writes each unit the formulas' inputs
// have: in a header's parentheses ("V (volts)", "C (F)") and after a value
// typed under -p ("4k7 ohm", "100nF", "25°C").
#pragma once

#include <string>
#include <string_view>

// Whether `folded`, a unit in lower case (accents folded, as headers are
// compared), is a way of writing `unit`, an input's unit as the screens
// write it ("ohms", "V", "F", "W", "C", "C/W"). An empty `folded` is none.
bool is_spelling_of(std::string_view folded, std::string_view unit);

// The same for a unit as typed, in any case: "Ohm", "V", "nF"'s "F", "°C".
bool is_typed_unit_of(std::string_view typed, std::string_view unit);

// Whether `typed`, what -p passes over after a number (scan_prefixed_unit),
// fits `unit`: nothing, or a way of writing it. "" ("4k7"), "ohm" ("4k7
// ohm") and "Ω" ("1 kΩ") fit "ohms"; "A" ("5 mA") and "abc" ("12abc") do
// not; a unit "" takes none ("100k" fits it, "100x" does not). The one rule
// of a value prompt's unit under -p and of an answer table's input cell.
bool unit_fits(std::string_view typed, std::string_view unit);

// What a value that does not fit is told of `unit`, in the words of the
// dialogue's notice and of a table's reason: "la unidad aquí es ohms", or
// "aquí no lleva unidad" for "".
std::string expected_unit_words(std::string_view unit);
