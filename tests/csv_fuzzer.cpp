// Feeds arbitrary bytes to the CSV reader, read in small pieces: it must end,
// keep no more than it was given, and what it read must read back the same
// once written. Then the same bytes as an answer table of one formula (the
// first byte picks which): it must end with status 0, 1 or 2, and write in
// proportion to what it read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/csv.h"
#include "platform/fd_streams.h"
#include "shell/formula_table.h"
#include "shell/table.h"
#include "tests/string_host.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

struct Read {
  Records records;
  char separator;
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
  CsvWriter writer(sink, read.separator, false);
  for (const auto& record : read.records) {
    for (const std::string& cell : record) writer.cell(cell);
    writer.end_record();
  }
  writer.flush();
  const Read again = read_all(sink.text, 5);
  // The separator is found anew from the first record written, which may
  // hold more of another one unquoted; then the records differ, as they should.
  if (again.separator == read.separator && again.records != read.records) fail("written records read back otherwise");

  if (size == 0) return 0;
  const std::span<const TableFormula* const> formulas = table_formulas();
  const TableFormula& formula = *formulas[data[0] % formulas.size()];
  StringHost host("");
  StringSource csv(bytes.substr(1), 7);
  const int status = run_table(formula, csv, host);
  if (status < 0 || status > 2) fail("an exit status that is not 0, 1 or 2");
  if ((status == 0) != host.errors().empty()) fail("a problem reported with status 0, or status 1 or 2 without one");
  if (host.output_text().size() > kBytesPerInputByte * size + kFixedAllowance) fail("output out of proportion to input");
  return 0;
}
