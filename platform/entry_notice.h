// The notice a front end shows for an entry that a read at a prompt cannot
// take whole: one Spanish line, the same on every front end.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

// "'10m' no es un número; con -p se lee 0.01", "'5 mA' no se lee: la
// unidad aquí es ohms", "'1e39' es demasiado grande (máximo 3.4e38)",
// without a newline. The
// entry is quoted as typed, control bytes in caret notation, and cut short
// with "…" past 40 characters, so that the notice fits one line of 80
// columns.
std::string entry_notice(const EntryNotTaken& entry);

// The fault's name, for a front end that says it in its own words:
// "NotANumber", "NotAnInteger", "AmbiguousPoint", "WrongUnit", "TooLarge",
// "TooSmall".
std::string_view entry_fault_name(EntryFault fault);

// The two readings of an entry whose point may group thousands: "4.700" read
// with its point as a decimal point, "4.7", and as grouping thousands, "4700".
struct PointReadings {
  std::string decimal;
  std::string thousands;
};
PointReadings point_readings(std::string_view entry);
