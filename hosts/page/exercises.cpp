// The page's entries for the class's exercises: a student's exercise from
// the link's fields, the student's row to copy, a class's handouts from the
// teacher's list, and the formulas that have exercises. The page writes its
// request into page_exercise_text (fields separated by NUL bytes) and calls
// an entry, which hands back its answer at once (Module.pageReply); none
// ever waits, so the page calls them while the dialogue waits for a line.
#include <emscripten.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/answer_table_report.h"
#include "app/class_exercises.h"
#include "app/class_list.h"
#include "app/exercise_json.h"
#include "app/pass_json.h"
#include "app/program.h"
#include "formulas/registry.h"
#include "platform/number_reading.h"

EM_JS(void, page_reply, (const char* bytes, int count), {
  Module['pageReply'](HEAPU8.slice(bytes, bytes + count));
});

namespace {

struct ExerciseState {
  std::string request;
  // The last student's exercise, for their row.
  const Formula* formula = nullptr;
  std::string name;
  int draw_number = 1;
  std::vector<std::string> cells;
};
ExerciseState& state() {
  static ExerciseState kept;
  return kept;
}

void reply(const std::string& text) { page_reply(text.data(), static_cast<int>(text.size())); }

std::vector<std::string_view> request_fields(std::size_t most) {
  std::vector<std::string_view> fields;
  std::string_view rest = state().request;
  while (fields.size() + 1 < most) {
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) break;
    fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  fields.push_back(rest);
  return fields;
}

// The formula a link or the form names, when it has exercises; the reason
// in `error` otherwise.
const Formula* exercise_formula(std::string_view number, std::string& error) {
  const ScannedInt scanned = scan_int(number);
  const Formula* formula = scanned.length != 0 && scanned.length == number.size() ? find_formula(scanned.value) : nullptr;
  if (formula == nullptr || formula->exercise == nullptr) {
    error = "la fórmula '" + shown_text(number) + "' no tiene ejercicios";
    return nullptr;
  }
  return formula;
}

ResistorSeries series_of(std::string_view name) { return name == "E24" ? ResistorSeries::E24 : ResistorSeries::E12; }

void reply_error(const std::string& error) {
  std::string json = "{\"error\":";
  append_json_string(json, error);
  json += '}';
  reply(json);
}

// Standard error for the list's problems: each line kept.
class Problems : public ByteSink {
 public:
  void write_all(std::string_view bytes) override {
    for (const char c : bytes) {
      if (c != '\n') {
        line_ += c;
        continue;
      }
      lines.push_back(std::move(line_));
      line_.clear();
    }
  }
  std::vector<std::string> lines;

 private:
  std::string line_;
};

}  // namespace

// Where the page writes its request, `size` bytes.
extern "C" EMSCRIPTEN_KEEPALIVE char* page_exercise_text(int size) {
  std::string& request = state().request;
  request.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  return request.data();
}

// [{"formula":9,"title":"Calculo de CI555 Monotable - Astable"},...], in the
// directory's order.
extern "C" EMSCRIPTEN_KEEPALIVE void page_exercise_formulas() {
  std::string json = "[";
  for (const Formula* formula : formulas()) {
    if (formula->exercise == nullptr) continue;
    if (json.size() > 1) json += ',';
    json += "{\"formula\":" + std::to_string(formula->number()) + ",\"title\":";
    append_json_string(json, formula_title(*formula));
    json += '}';
  }
  json += ']';
  reply(json);
}

// A student's exercise from the link's fields: formula, seed, series, name,
// draw number and, when the link has one, id.
extern "C" EMSCRIPTEN_KEEPALIVE void page_student_exercise() {
  const std::vector<std::string_view> fields = request_fields(6);
  std::string error;
  const Formula* formula = fields.size() >= 5 ? exercise_formula(fields[0], error) : nullptr;
  const ScannedInt draw = fields.size() >= 5 ? scan_int(fields[4]) : ScannedInt{0, 0};
  if (formula == nullptr || draw.length != fields[4].size() || draw.value < 1) {
    reply_error(formula == nullptr && !error.empty() ? error : "el enlace no dice qué ejercicio es");
    return;
  }
  ExerciseState& kept = state();
  std::optional<std::string_view> id;
  if (fields.size() == 6) id = fields[5];
  DrawnExercise drawn;
  if (!draw_exercise(*formula, {formula->number(), fields[1], fields[3], id, draw.value}, series_of(fields[2]), drawn)) {
    reply_error("no se pudo sortear el circuito");
    return;
  }
  kept.formula = formula;
  kept.name = fields[3];
  kept.draw_number = draw.value;
  kept.cells = exercise_cells(*formula, drawn);
  std::string json;
  append_exercise_json(json, *formula, kept.name, kept.draw_number, kept.cells);
  reply(json);
}

// The last student's row of the class sheet, with the fields' texts: label,
// text, label, text...
extern "C" EMSCRIPTEN_KEEPALIVE void page_student_row() {
  const ExerciseState& kept = state();
  if (kept.formula == nullptr) {
    reply({});
    return;
  }
  const std::vector<std::string_view> fields = request_fields(static_cast<std::size_t>(-1));
  std::vector<std::pair<std::string_view, std::string_view>> typed;
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) typed.emplace_back(fields[i], fields[i + 1]);
  reply(exercise_row(*kept.formula, kept.name, kept.draw_number, kept.cells, typed));
}

// A class's handouts from the form or the address: formula, seed, series,
// then the teacher's list as pasted.
extern "C" EMSCRIPTEN_KEEPALIVE void page_class_handouts() {
  const std::vector<std::string_view> fields = request_fields(4);
  std::string error;
  const Formula* formula = fields.size() == 4 ? exercise_formula(fields[0], error) : nullptr;
  if (formula == nullptr) {
    reply_error(error.empty() ? "faltan la fórmula, la semilla o la lista" : error);
    return;
  }
  TextSource no_input({});
  Problems problems;
  Host host(no_input, problems, problems);
  AnswerTableReport report(host, "lista");
  ClassList list;
  std::vector<ClassExercise> exercises;
  if (read_class_list_text(fields[3], report, list)) exercises = draw_class(*formula, list, fields[1], series_of(fields[2]));
  std::string json;
  append_handouts_json(json, *formula, list, exercises, problems.lines);
  reply(json);
}
