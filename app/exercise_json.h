// A student's exercise and a class's handouts as a front end shows them (the
// page): as JSON, and the student's row of the class sheet to send back.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/class_exercises.h"
#include "app/class_list.h"
#include "core/runtime/formula.h"

// The formula's title in the program's own words: its directory line after
// "->" ("Problema de las 3 Resistencias").
std::string_view formula_title(const Formula& formula);

// One student's exercise, with the lines the dialogue reads for it (the
// formula's number, then each value as it asks for them) and each value
// given, as the sheet writes it:
// {"formula":12,"title":"Problema de las 3 Resistencias","name":"Ana","intento":1,
//  "lines":["12","6","22000",...],"inputs":[{"name":"V","unit":"V","text":"6"},...]}
// (an answer's input also has its "choice" in its prompt's words:
// {"name":"analisis","unit":"","text":"2","choice":"Analisis en alterna"})
void append_exercise_json(std::string& out, const Formula& formula, std::string_view name, int draw_number,
                          std::span<const std::string> cells);

// The student's row of the class sheet of a list of names, separated by
// ';': the name, the draw number, the values with decimal commas, then in
// each figure's column the text typed in its field (`typed`: label and
// text, as "IB (A)" and "21.4m"), a decimal point written as the sheet's
// comma.
std::string exercise_row(const Formula& formula, std::string_view name, int draw_number,
                         std::span<const std::string> cells,
                         std::span<const std::pair<std::string_view, std::string_view>> typed);

// A class's handouts: the problems the list has (each a line as the command
// line tells it), then each student's exercise with the pass of its circuit
// (app/pass_json.h, its "sheet" the figures to find):
// {"formula":12,"title":"...","problems":[],"students":[{"name":"Ana","id":null,"intento":1,
//  "inputs":[...],"pass":{...}},...]}
void append_handouts_json(std::string& out, const Formula& formula, const ClassList& list,
                          std::span<const ClassExercise> exercises, std::span<const std::string> problems);
