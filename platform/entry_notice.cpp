// The Spanish notice for an entry a prompt cannot take whole.
#include "platform/entry_notice.h"

#include <string_view>

#include "platform/unit_spellings.h"

namespace {

constexpr std::size_t kQuotedCharacters = 40;

bool starts_a_character(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) != 0x80; }

// The entry between quotes, as it would stand on the screen: a control byte
// would move the cursor or change the terminal, so it is written as ^X.
std::string quoted(std::string_view entry) {
  std::string text = "'";
  std::size_t characters = 0;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const char byte = entry[i];
    if (starts_a_character(byte) && ++characters > kQuotedCharacters) {
      text += "\xe2\x80\xa6";  // …
      break;
    }
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7f) {
      text += '^';
      text += static_cast<char>(code ^ 0x40);
    } else {
      text += byte;
    }
  }
  text += '\'';
  return text;
}

// The two readings of "4.700": 4.7, its decimals as written without the
// zeros at their end, and 4700, the point grouping thousands.
std::string as_decimals(std::string_view number) {
  std::string text(number);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string as_thousands(std::string_view number) {
  std::string text;
  for (char c : number) {
    if (c != '.') text += c;
  }
  return text;
}

// The number at the start of an ambiguous entry: sign, digits, point and
// three digits (a unit may follow it under -p).
std::string_view number_part(std::string_view entry) {
  const std::size_t point = entry.find('.');
  return entry.substr(0, point + 4);
}

}  // namespace

std::string entry_notice(const EntryNotTaken& entry) {
  std::string text = quoted(entry.entry);
  switch (entry.fault) {
    case EntryFault::NotANumber:
      text += " no es un número";
      if (!entry.prefixed.empty()) text += "; con -p se lee " + entry.prefixed;
      break;
    case EntryFault::NotAnInteger:
      text += " no es un número entero";
      break;
    case EntryFault::AmbiguousPoint: {
      const PointReadings readings = point_readings(entry.entry);
      text += " es ambiguo: ¿" + readings.decimal + " o " + readings.thousands + "?";
      break;
    }
    case EntryFault::WrongUnit:
      text += " no se lee: " + expected_unit_words(entry.unit);
      break;
    case EntryFault::TooLarge:
      text += " es demasiado grande (máximo 3.4e38)";
      break;
    case EntryFault::TooSmall:
      text += " es demasiado pequeño: quedaría en 0";
      break;
  }
  return text;
}

std::string_view entry_fault_name(EntryFault fault) {
  switch (fault) {
    case EntryFault::NotANumber:
      return "NotANumber";
    case EntryFault::NotAnInteger:
      return "NotAnInteger";
    case EntryFault::AmbiguousPoint:
      return "AmbiguousPoint";
    case EntryFault::WrongUnit:
      return "WrongUnit";
    case EntryFault::TooLarge:
      return "TooLarge";
    case EntryFault::TooSmall:
      return "TooSmall";
  }
  return "";
}

PointReadings point_readings(std::string_view entry) {
  const std::string_view number = number_part(entry);
  return {as_decimals(number), as_thousands(number)};
}
