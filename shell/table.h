// Answer tables: a CSV of circuit values in, one row per pass out with every
// figure the screen of that pass shows, a record at a time.
#pragma once

#include "formulas/formulas.h"
#include "platform/console.h"
#include "platform/number_reading.h"
#include "shell/program.h"

struct TableOptions {
  // How a cell's number is read: the dialogue's own reader.
  ScannedFloat (*scan)(std::string_view text) = scan_float;
};

// The header row a teacher starts a sheet from: "alumno", then the inputs
// of `formula` in the dialogue's order.
void write_header_template(const TableFormula& formula, ByteSink& out);

// Answers every record of `csv` with a pass of `formula` and writes the
// table to the host's output; each problem is one line on its standard
// error. Returns the exit status: 0; 1 after a cell that is not a number
// (its row is written with empty results, the others answered), or a record
// of the wrong length or an unclosed quote (the records before it are
// written); 2 when the header lacks or repeats an input column, with nothing
// written. Throws OutputFailed.
int run_table(const TableFormula& formula, ByteSource& csv, Host& host, const TableOptions& options = {});
