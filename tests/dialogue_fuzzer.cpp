// Feeds arbitrary bytes to the whole dialogue, from the start screen through
// every formula, with values read plainly and with SI prefixes (-p): it must
// return, and its output must stay proportional to its input (no pass runs
// without consuming input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/string_host.h"

namespace {
// The directory prints some 330 bytes for an answer of two bytes ("1 "); no
// other read prints more per byte it consumes.
constexpr std::size_t kBytesPerInputByte = 200;
constexpr std::size_t kFixedAllowance = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-p"}}) {
    StringHost host(input, 64);
    if (run_with_arguments(host, arguments) != 0) std::abort();
    const std::size_t written = host.output_text().size();
    if (written > kBytesPerInputByte * size + kFixedAllowance) {
      std::fprintf(stderr, "%zu bytes of output for %zu bytes of input\n", written, size);
      std::abort();
    }
  }
  return 0;
}
