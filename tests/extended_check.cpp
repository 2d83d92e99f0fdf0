// Checks the software extended type of this build against a table of the x87
// hardware's results (tests/extended_table.cpp) read from standard input:
// every operation, comparison and conversion must give the same bits (any
// NaN for a NaN). Built for Node, where no x87 exists to compare with.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/extended.h"
#include "platform/node_streams.h"

namespace {

// Replays a table of cases, each naming its operands and the expected bits, and counts the lines
// whose recomputed results differ. Input arrives in chunks that check_table cuts into lines. check
// wraps each line in a Fields cursor, and check_fields pulls the fields off strictly in the order
// they were written, computes with SoftExtended and compares. Fields records malformed text and
// carries on, so check asks about it after the case has run.
std::uint64_t parse_hex(std::string_view text) {
  std::uint64_t value = 0;
  // cppcheck-suppress useStlAlgorithm
  for (char c : text) value = value * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  return value;
}

// The fields of a line, one after another.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}
  // Skips leading spaces and cuts off one field. With no space left, find gives npos and min turns
  // that into the rest of the line; at the end of the line the result is empty.
  std::string_view next() {
    while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
    const std::size_t end = std::min(rest_.find(' '), rest_.size());
    const std::string_view field = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return field;
  }
  std::uint64_t hex() {
    const std::string_view field = next();
    if (field.empty() || field.find_first_not_of("0123456789abcdef") != std::string_view::npos) malformed_ = true;
    return parse_hex(field);
  }
  bool malformed() const { return malformed_; }
  SoftExtended extended() {
    const std::string_view field = next();
    // Four digits, a colon and sixteen digits make 21 characters, as in 3fff:8000000000000000 for
    // 1.0.
    if (field.size() != 21 || field[4] != ':') {
      malformed_ = true;
      return SoftExtended();
    }
    return SoftExtended::from_bits(static_cast<std::uint16_t>(parse_hex(field.substr(0, 4))), parse_hex(field.substr(5)));
  }

 private:
  std::string_view rest_;
  bool malformed_ = false;
};

// The shift drops the integer bit, so infinity (7fff:8000000000000000) leaves 0 and is not taken
// for a NaN.
bool is_nan(SoftExtended x) { return (x.sign_exponent() & 0x7FFF) == 0x7FFF && (x.significand() << 1) != 0; }
bool same(SoftExtended expected, SoftExtended actual) {
  if (is_nan(expected)) return is_nan(actual);
  return expected.sign_exponent() == actual.sign_exponent() && expected.significand() == actual.significand();
}
bool same_float(std::uint32_t expected, float actual) {
  const auto bits = bit_cast<std::uint32_t>(actual);
  const auto nan = [](std::uint32_t b) { return (b & 0x7F800000u) == 0x7F800000u && (b & 0x007FFFFFu) != 0; };
  return nan(expected) ? nan(bits) : expected == bits;
}
bool same_double(std::uint64_t expected, double actual) {
  const auto bits = bit_cast<std::uint64_t>(actual);
  const auto nan = [](std::uint64_t b) {
    return (b & 0x7FF0000000000000u) == 0x7FF0000000000000u && (b & 0x000FFFFFFFFFFFFFu) != 0;
  };
  return nan(expected) ? nan(bits) : expected == bits;
}

// Whether the case on this line gives the hardware's bits.
bool check_fields(Fields& f) {
  const std::string_view kind = f.next();
  if (kind == "o") {
    const SoftExtended a = f.extended();
    const SoftExtended b = f.extended();
    const SoftExtended results[] = {a + b, a - b, a * b, a / b};
    bool ok = true;
    // The call to same stands before ok so that it runs even after a mismatch: each pass must
    // consume its field, or the comparison bits below would be read from the wrong place.
    for (const SoftExtended& r : results) ok = same(f.extended(), r) && ok;
    // For a < b the bits are 2 + 4 + 8 = 14, written as e; when either operand is a NaN only !=
    // holds, giving 2.
    const int comparisons = (a == b ? 1 : 0) | (a != b ? 2 : 0) | (a < b ? 4 : 0) | (a <= b ? 8 : 0) |
                            (a > b ? 16 : 0) | (a >= b ? 32 : 0);
    return static_cast<int>(f.hex()) == comparisons && ok;
  }
  if (kind == "n") {
    const SoftExtended x = f.extended();
    // Kept in its own statement so that the float field is read before the double field.
    const bool to_float = same_float(static_cast<std::uint32_t>(f.hex()), static_cast<float>(x));
    return same_double(f.hex(), static_cast<double>(x)) && to_float;
  }
  if (kind == "w") {
    const std::string_view from = f.next();
    const std::uint64_t value = f.hex();
    SoftExtended x;
    if (from == "i") {
      // The field holds the two's complement pattern, so ffffffffffffffff becomes -1.
      x = SoftExtended(static_cast<std::int64_t>(value));
    } else if (from == "f") {
      x = SoftExtended(bit_cast<float>(static_cast<std::uint32_t>(value)));
    } else {
      x = SoftExtended(bit_cast<double>(value));
    }
    return same(f.extended(), x);
  }
  // An unknown kind, or an empty line, counts as a difference.
  return false;
}

bool check(std::string_view line) {
  Fields f(line);
  const bool same_bits = check_fields(f);
  // A field left over fails the line too.
  return same_bits && !f.malformed() && f.next().empty();
}

// Every line of standard input; 0 when every case gives the hardware's bits.
int check_table() {
  NodeSource in(0);
  NodeSink out(1);
  std::string buffer;
  long long cases = 0;
  long long differences = 0;
  char chunk[1 << 16];
  for (;;) {
    const std::size_t got = in.read_some(chunk);
    buffer.append(chunk, got);
    std::size_t start = 0;
    for (std::size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string_view line(buffer.data() + start, end - start);
      ++cases;
      if (!check(line)) {
        // Only the first 12 differing lines are printed, but all are counted.
        if (++differences <= 12) out.write_all("differs from the hardware: " + std::string(line) + "\n");
      }
    }
    // Keeps the unfinished tail, so a line split between two chunks is completed by the next read.
    buffer.erase(0, start);
    if (got == 0) break;
  }
  out.write_all("extended table: " + std::to_string(cases) + " cases, " + std::to_string(differences) + " differences\n");
  // An empty table fails, and so does a last line without its newline, which is still in the
  // buffer and was never checked.
  return cases > 0 && differences == 0 && buffer.empty() ? 0 : 1;
}

}  // namespace

int main() {
  try {
    return check_table();
  } catch (...) {  // output that fails, or memory that runs out: the check fails
    return 1;
  }
}
