// One pass as a small JSON object, for a front end's picture of it (the
// page's): the formula, the values it was given, every figure and verdict its
// screen showed, with the screen's own text, and the values its picture step
// formed; a sheet's marks, and an entry a prompt could not take whole.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/marking/pass_sheet.h"
#include "core/runtime/figures.h"
#include "core/working/working_listener.h"
#include "platform/console.h"

// A value the student typed, as the dialogue's reader reads it back: the
// shortest plain number (up to nine decimals) for 0 and for magnitudes from
// 0.001 to below a million, else the shortest number before an SI prefix
// ("10" and "n" for 1e-8, "2.2" and "M" for 2.2e6), and beyond the prefixes
// the shortest decimal with its exponent ("1e+30", "2.5e-15"); "Inf" or
// "NaN" as the screen writes them.
struct TypedText {
  std::string digits;
  std::string_view prefix;  // "", "p", "n", "µ", "m", "k", "M" or "G"
};
TypedText typed_text(float value);

// A text as a JSON string, its quotes, backslashes and control bytes
// escaped.
void append_json_string(std::string& out, std::string_view text);

// A real as a JSON number that reads back as the same float: nine
// significant digits, trailing zeros dropped ("2.13930337e-3", "1e3", "0");
// null for an infinity or a NaN, which JSON cannot write.
void append_json_number(std::string& out, double value);

// A value the pass was given.
struct InputValue {
  std::string_view name;
  double value;
};

struct PassRecord {
  int formula;
  std::span<const InputValue> inputs;
  std::span<const Figure> figures;  // only those shown are written
  std::span<const Figure> picture;  // the picture step's values
  // Each figure's working, in screen order, when the page shows them; the
  // key is left out without any.
  std::span<const KeptWorking> workings = {};
  // The fields of the student's sheet of this pass, when the page corrects
  // it; the key is left out without any.
  std::span<const PassSheet::Field> sheet = {};
  // How many screens the pass showed: its last ones on the screen, for a
  // printout of the whole pass.
  int screens = 1;
};

// {"formula":12,"inputs":[{"name":"V","value":1e1,"text":"10","prefix":""},...],
//  "figures":[{"name":"VAB","unit":"V","text":"8.000000","value":8},...],
//  "verdicts":[{"name":"ZONA ACTIVA","holds":false,"text":""},...],
//  "picture":[{"name":"ICsat","unit":"A","text":"0.004975","value":4.97512437e-3},...],"screens":2,
//  "workings":[{"name":"IB","text":"  IB = (VBB - VEE - VBE) / ...\n"},...],
//  "sheet":[{"name":"IB","label":"IB (A)"},...]}
void append_pass_json(std::string& out, const PassRecord& pass);

// A sheet's marks, a field each in the order of the pass's "sheet": the
// mark ("" for no answer and for a figure not read, which has its notice),
// its reason, the program's figure, and the working of a mal one; then the
// counts and the first mal field.
// {"fields":[{"name":"TH","mark":"mal","reason":"escala: en ms, no en s","program":"0.001386 s",
//   "notice":"","working":"  TH = ..."},...],"bien":2,"arrastrado":1,"mal":3,"first_error":"TH",
//  "tolerance":"1"}, the tolerance in percent.
void append_sheet_json(std::string& out, const PassSheet& sheet, std::span<const PassSheet::FieldMark> marks);

// An entry a prompt could not take whole, for a front end that says it in
// its own words: the entry, the fault by name (entry_fault_name), what -p
// would read there, whether the prompt asked for an answer, and for a point
// that may group thousands both readings (point_readings).
// {"entry":"4.700","fault":"AmbiguousPoint","prefixed":"","answer":false,"decimal":"4.7","thousands":"4700"}
void append_entry_json(std::string& out, const EntryNotTaken& entry);
