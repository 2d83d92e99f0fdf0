// Feeds arbitrary bytes to the whole dialogue, from the start screen through
// every formula: it must return, and its output must stay proportional to
// its input (no pass runs without consuming input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/fd_streams.h"
#include "shell/menu.h"

namespace {
// The directory prints some 330 bytes for an answer of two bytes ("1 "); no
// other read prints more per byte it consumes.
constexpr std::size_t kBytesPerInputByte = 200;
constexpr std::size_t kFixedAllowance = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StringSource in(std::string_view(reinterpret_cast<const char*>(data), size), 64);
  StringSink out;
  Console console(in, out, ClearStyle::FormFeed);
  if (run_session(console) != 0) std::abort();
  if (out.text.size() > kBytesPerInputByte * size + kFixedAllowance) {
    std::fprintf(stderr, "%zu bytes of output for %zu bytes of input\n", out.text.size(), size);
    std::abort();
  }
  return 0;
}
