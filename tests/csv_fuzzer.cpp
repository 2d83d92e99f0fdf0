// Feeds arbitrary bytes to the CSV reader, read in small pieces: it must end,
// keep no more than it was given, and what it read must read back the same
// once written. Then the same bytes as an answer table of one formula, read
// plainly or with SI prefixes (the first byte picks which): it must end
// with status 0, 1 or 2, say why whenever it is not 0, and write in
// proportion to what it read. Then each line as a cell, read in each
// spreadsheet style: a thousands point changes no digit, a sheet that has
// not said its style reads a cell only as one of the styles does, and an
// input's unit refuses a cell, saying so, but never changes its value.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/answer_table.h"
#include "formulas/registry.h"
#include "platform/bit_cast.h"
#include "platform/csv.h"
#include "platform/spreadsheet_numbers.h"
#include "platform/unit_spellings.h"
#include "tests/lib/string_host.h"
#include "tests/lib/string_streams.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

struct Read {
  Records records;
  char separator;
  std::string line_end;
};

Read read_all(std::string_view bytes, std::size_t chunk) {
  StringSource source(bytes, chunk);
  CsvReader reader(source);
  CsvRecord record;
  Read read{};
  while (reader.next(record) == CsvReader::Result::Record) {
    read.records.emplace_back(record.cells.begin(), record.cells.begin() + static_cast<std::ptrdiff_t>(record.size));
  }
  read.separator = reader.separator();
  read.line_end = reader.line_end();
  return read;
}

// The widest row any formula writes is well under this many bytes per byte
// read, with its figures as long as "-0.000000"; the header is the fixed part.
constexpr std::size_t kBytesPerInputByte = 200;
constexpr std::size_t kFixedAllowance = 8192;

void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> all;
  for (std::size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    all.push_back(text.substr(start, end - start));
  }
  return all;
}

bool same(const CellNumber& a, const CellNumber& b) {
  return a.read == b.read && (!a.read || bit_cast<std::uint32_t>(a.value) == bit_cast<std::uint32_t>(b.value));
}

// An input's unit only refuses what is read without it, and says which
// unit it wants; without -p, -p is hinted only where it reads the cell.
void check_units(std::string_view cell, bool prefixes, const std::array<CellNumber, 3>& unchecked) {
  constexpr DecimalMark kStyles[] = {DecimalMark::Comma, DecimalMark::Point, DecimalMark::Unknown};
  for (const std::string_view unit : {"ohms", "F", ""}) {
    for (std::size_t style = 0; style < 3; ++style) {
      const CellNumber checked = read_cell_number(cell, kStyles[style], prefixes, unit);
      if (checked.read && !same(checked, unchecked[style])) fail("a unit changed a value");
      if (!checked.read && unchecked[style].read && checked.reason != expected_unit_words(unit)) {
        fail("a unit refused without saying which one the input takes");
      }
      const bool hinted = checked.reason.rfind("con -p se lee ", 0) == 0;
      if (hinted && !read_cell_number(cell, kStyles[style], true, unit).read) fail("-p hinted where it reads nothing");
    }
  }
}

// The styles' readings of one cell agree with each other.
void check_cell(std::string_view cell, bool prefixes) {
  const CellNumber comma = read_cell_number(cell, DecimalMark::Comma, prefixes);
  const CellNumber point = read_cell_number(cell, DecimalMark::Point, prefixes);
  const CellNumber either = read_cell_number(cell, DecimalMark::Unknown, prefixes);
  const bool marks = cell.find_first_of(".,") != std::string_view::npos;
  if (!marks && (!same(comma, point) || !same(comma, either))) fail("a cell without marks read otherwise by a style");
  if (either.read && !same(either, comma) && !same(either, point)) fail("an unknown style read a cell as no style does");
  if (either.read && comma.read && point.read && !same(comma, point)) fail("a cell of two meanings read as one");
  if (comma.read && cell.find('.') != std::string_view::npos) {
    std::string without(cell);
    without.erase(std::remove(without.begin(), without.end(), '.'), without.end());
    if (!same(read_cell_number(without, DecimalMark::Comma, prefixes), comma)) fail("a thousands point changed a digit");
  }
  for (const CellNumber* reading : {&comma, &point, &either}) {
    if (std::any_of(reading->reason.begin(), reading->reason.end(), [](char c) { return c >= 0 && c < ' '; })) {
      fail("a reason with a control byte");
    }
  }
  check_units(cell, prefixes, {comma, point, either});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Read read = read_all(bytes, 3);
  std::size_t kept = 0;
  for (const auto& record : read.records) {
    if (record.empty()) fail("a record without cells");
    // cppcheck-suppress useStlAlgorithm
    for (const std::string& cell : record) kept += cell.size();
  }
  if (kept > size) fail("more bytes in the cells than in the input");
  if (read_all(bytes, 4096).records != read.records) fail("the pieces the input came in changed the records");

  StringSink sink;
  CsvWriter writer(sink, read.separator, read.line_end);
  for (const auto& record : read.records) {
    for (const std::string& cell : record) writer.cell(cell);
    writer.end_record();
  }
  writer.flush();
  const Read again = read_all(sink.text, 5);
  // The separator is found anew from the first record written, which may
  // hold more of another one unquoted; then the records differ, as they
  // should. A record of blank cells, kept only when a quote left open made
  // it, is skipped when read again.
  Records unblank = read.records;
  unblank.erase(std::remove_if(unblank.begin(), unblank.end(),
                            [](const std::vector<std::string>& record) {
                              return std::all_of(record.begin(), record.end(), [](const std::string& cell) {
                                return cell.find_first_not_of(" \t") == std::string::npos;
                              });
                            }),
             unblank.end());
  if (again.separator == read.separator && again.records != unblank) fail("written records read back otherwise");

  if (size == 0) return 0;
  const std::span<const Formula* const> all = formulas();
  const Formula& formula = *all[data[0] % all.size()];
  AnswerTableOptions options;
  options.prefixes = (data[0] / all.size()) % 2 == 1;
  StringHost host("");
  StringSource csv(bytes.substr(1), 7);
  const int status = run_answer_table(formula, csv, host, options);
  if (status < 0 || status > 2) fail("an exit status that is not 0, 1 or 2");
  if ((status == 0) != host.errors().empty()) fail("a problem reported with status 0, or status 1 or 2 without one");
  if (host.output_text().size() > kBytesPerInputByte * size + kFixedAllowance) fail("output out of proportion to input");
  for (const std::string& line : lines(host.errors())) {
    if (!line.starts_with("autocorreccion: entrada")) fail("a message not in the table's style");
  }

  for (std::string_view rest = bytes.substr(1); !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    check_cell(rest.substr(0, end), options.prefixes);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return 0;
}
