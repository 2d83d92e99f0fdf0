// Number reading of the scanf subset the dialogue uses: "%f" into a single
// precision value and "%d" into a signed 32-bit integer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Console;

// The longest prefix of `text` that is a complete number, and its value;
// length 0 when `text` does not start with a number. No blanks are skipped.
struct ScannedFloat {
  std::size_t length;
  float value;
};
struct ScannedInt {
  std::size_t length;
  int value;
};

// The decimal number [-]I.F x 10^exponent (I and F strings of digits, either
// may be empty) rounded once, to nearest with ties to even, to single
// precision; overflow gives an infinity of the sign, underflow a subnormal or
// a zero of the sign. Every reader of numbers ends here.
float decimal_to_float(bool negative, std::string_view integer_digits, std::string_view fraction_digits,
                       std::int64_t exponent);

// [sign] digits [separator [digits]] | [sign] separator digits, then an
// optional exponent (e or E, [sign], digits). The separator is "." or ",".
// Correctly rounded to single precision; overflow gives an infinity of the
// sign, underflow a subnormal or a zero of the sign.
ScannedFloat scan_float(std::string_view text);
// A value as written on a schematic or in a circuit simulator. The number
// as scan_float reads it, then directly an SI prefix ("meg" in any case,
// tried before "m" and "M"; p P n N u U µ μ m R r k K M G: uppercase N, U
// and P are nano, micro and pico, there is no peta), then a unit (a run of
// ASCII letters, which also takes an "e" that scan_float leaves, after an
// ohm sign Ω, either code point, or a degree sign ° if any). After a
// one-letter prefix, the digits of a number without separator or exponent
// go on as its decimals: "4k7" is 4.7e3, "0R22" 0.22. A code may begin with
// its one-letter prefix: "R47" is 0.47, "k47" 470. One space may stand
// before the prefix or the unit where what follows it ends the word and is
// a prefix ("10 k", never "10 k47", which is 10 and then a code) or one of
// the units Ω ohm ohms °C ° V A W F Hz s ("4k7 ohm", "10 k ohm"). The value
// is the decimal so written, rounded once: "4k7" gives exactly what "4700"
// gives.
ScannedFloat scan_prefixed_float(std::string_view text);
// The decimal scan_prefixed_float reads at the start of `text`, without
// prefix or unit: "4700" for "4k7", "0.01" for "10m"; with an exponent
// where fixed-point would take more than twenty characters ("1e-21" for
// "1e-9p"); empty when it reads none.
std::string prefixed_decimal_text(std::string_view text);
// The unit scan_prefixed_float passes over at the start of `text`, as
// written there: "F" for "100nF", "ohm" for "4k7 ohm", "abc" for "12abc";
// empty when it reads none.
std::string_view scan_prefixed_unit(std::string_view text);
// Both in one read, for a reader that checks the unit of every value.
struct ScannedQuantity {
  ScannedFloat number;
  std::string_view unit;
};
ScannedQuantity scan_prefixed_quantity(std::string_view text);
// [sign] digits, clamped to the nearest end of the 32-bit range.
ScannedInt scan_int(std::string_view text);

// scanf "%f" and "%d" on the console: blanks and empty lines are skipped and
// more lines taken as needed. On success the target is set and the number
// consumed; otherwise the target keeps its value and the rest of the line is
// discarded, so that the next read waits for a new line. Where the console
// has an entry observer, an entry the read cannot take whole is first
// reported to it (platform/entry_check.h), and asked for again if it says so.
bool read_float(Console& console, float& target);
bool read_int(Console& console, int& target);
// read_float with the syntax of the console's value prompts: plain, or with
// SI prefixes (scan_prefixed_float), at a prompt that asks for `unit` (an
// input's, as the screens write it; "" for a number without one), which an
// entry's unit must fit (platform/entry_check.h); none, and any unit does.
bool read_value(Console& console, float& target, std::optional<std::string_view> unit = std::nullopt);
