// Whether a read at a prompt can take the word typed there whole, for a
// front end that asks again (the terminal) or warns: a value is taken
// whole when nothing is written right after it and -p would read no more
// of it, and when it has no point that may group thousands.
#pragma once

#include <optional>
#include <string_view>

#include "platform/console.h"

enum class EntryKind { Value, Answer };

// What the read of `kind` cannot take whole at the start of `rest`, the
// part of `line` from the read's first character that is not blank;
// nothing when it can. Values are read with `syntax`, answers as integers.
// A value's prompt asks for `unit` (an input's unit as the screens write
// it, "" for none): under -p a unit typed after the number must be one of
// its spellings (platform/unit_spellings.h), and without -p a reading of
// -p is hinted only where it would be taken. No `unit`, and any unit
// passes. A value beyond single precision (an infinity, or 0 for a number
// that is not) is not taken either.
std::optional<EntryNotTaken> entry_fault(std::string_view line, std::string_view rest, EntryKind kind,
                                         ValueSyntax syntax, std::optional<std::string_view> unit = std::nullopt);
