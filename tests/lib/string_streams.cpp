// A string given a chunk at a time.
#include "tests/lib/string_streams.h"

#include <algorithm>
#include <cstring>

std::size_t StringSource::read_some(std::span<char> buffer) {
  const std::size_t count = std::min({buffer.size(), chunk_, rest_.size()});
  if (count == 0) return 0;
  std::memcpy(buffer.data(), rest_.data(), count);
  rest_.remove_prefix(count);
  return count;
}
