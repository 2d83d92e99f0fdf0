// Feeds arbitrary bytes to the whole dialogue, from the start screen through
// every formula, with values read plainly and with SI prefixes (-p), with
// each figure's working (-d), and then as at a terminal that asks again for what a prompt cannot take
// whole: it must return, and its output must stay proportional to its input
// (no pass runs, and no prompt is asked again, without consuming input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/menu.h"
#include "tests/lib/string_host.h"
#include "tests/lib/string_streams.h"

namespace {
// The directory prints some 330 bytes for an answer of two bytes ("1 "); no
// other read prints more per byte it consumes.
constexpr std::size_t kBytesPerInputByte = 200;
constexpr std::size_t kFixedAllowance = 4096;

// With each figure's working (-d), a pass of formula 12 typed in a few
// bytes writes some 2 KB of workings.
constexpr std::size_t kWorkingBytesPerInputByte = 1000;

void check_size(std::size_t written, std::size_t size, std::size_t per_byte = kBytesPerInputByte) {
  if (written > per_byte * size + kFixedAllowance) {
    std::fprintf(stderr, "%zu bytes of output for %zu bytes of input\n", written, size);
    std::abort();
  }
}

// A line asked again prints its notice (at most some 90 bytes) and the
// prompt again, for a line of two bytes at least ("x\n").
void run_asking_again(std::string_view input, ValueSyntax syntax) {
  StringSource source(input, 64);
  StringSink sink;
  Console console(source, sink, ClearStyle::FormFeed);
  AskAgain ask_again;
  console.set_entry_observer(&ask_again);
  console.set_value_syntax(syntax);
  if (run_session(console) != 0) std::abort();
  check_size(sink.text.size(), input.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-p"}}) {
    StringHost host(input, 64);
    if (run_with_arguments(host, arguments) != 0) std::abort();
    check_size(host.output_text().size(), size);
  }
  {
    StringHost host(input, 64);
    if (run_with_arguments(host, {"-d"}) != 0) std::abort();
    check_size(host.output_text().size(), size, kWorkingBytesPerInputByte);
  }
  for (ValueSyntax syntax : {ValueSyntax::Plain, ValueSyntax::Prefixed}) run_asking_again(input, syntax);
  return 0;
}
