// The notice a front end shows for an entry that a read at a prompt cannot
// take whole: one Spanish line, the same on every front end.
#pragma once

#include <string>

#include "platform/console.h"

// "'10m' no es un número; con -p se lee 0.01", without a newline. The
// entry is quoted as typed, control bytes in caret notation, and cut short
// with "…" past 40 characters, so that the notice fits one line of 80
// columns.
std::string entry_notice(const EntryNotTaken& entry);
