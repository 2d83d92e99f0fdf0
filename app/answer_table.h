// Answer tables: a CSV of circuit values in, one row per pass out with every
// figure the screen of that pass shows, in every scale, a record at a time.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "core/marking/marking.h"
#include "core/runtime/formula.h"
#include "platform/byte_stream.h"

struct AnswerTableOptions {
  bool prefixes = false;  // cells with SI prefixes, as the dialogue's values under -p
  // How the messages name the input: the file as given, or "entrada".
  std::string source = "entrada";
  // --corregir: the students' own figures, in columns named as the
  // figures, marked against the program's, each within `tolerance`.
  bool correct = false;
  double tolerance = kDefaultTolerance;
  // --resumen: where the class's marks per figure go; nullptr for nowhere.
  ByteSink* summary = nullptr;
};

// The header row a teacher starts a sheet from: "alumno", then the inputs
// of `formula` in the dialogue's order, each with its unit ("R1 (ohms)"),
// separated by `separator`, after a UTF-8 byte-order mark (spreadsheets
// then read the names typed into it as they were typed). With `figures`
// (--corregir), the figures a student works out follow, each in its first
// unit ("IB (A)"), to be filled in.
void write_header_template(const Formula& formula, ByteSink& out, char separator = ';', bool figures = false);
// Its cells after "alumno": template_columns (app/answer_table_header.h).

// Answers every record of `csv` with a pass of `formula` and writes the
// table to the host's output, in the input's encoding, separator, line end
// and decimal mark; each problem is one line on its standard error. No row
// is lost: a row whose cells cannot all be read is written with the figures
// that can be had (none without its circuit) and its cells as they stand.
// Returns the exit status: 0; 1 after a cell that is not a number, a row
// with more cells than the header, a quote left open, a header with no row
// after it, or an input that could not be read to its end; 2 when the input
// is empty or its header lacks or repeats an input column, with nothing
// written. Throws OutputFailed.
int run_answer_table(const Formula& formula, ByteSource& csv, Host& host, const AnswerTableOptions& options = {});
