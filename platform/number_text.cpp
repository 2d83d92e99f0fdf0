// Exact fixed-point text through std::to_chars, free of locale and of the
// C library's "-0.000000" and "inf".
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

void append_fixed(std::string& out, double v, int decimals) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Inf" : "Inf";
    return;
  }
  // The largest double has 309 integer digits.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos) text.remove_prefix(1);
  out += text;
}

void append_int(std::string& out, int v) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, result.ptr);
}

void append_formatted(std::string& out, const char* format, const PrintArg* args, std::size_t count) {
  std::size_t next = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%' || next >= count) {
      out += *p;
      continue;
    }
    ++p;
    const PrintArg& arg = args[next++];
    if (*p == 'd') {
      append_int(out, arg.integer);
    } else if (*p == '.') {
      append_fixed(out, arg.real, p[1] - '0');
      p += 2;
    } else {
      append_fixed(out, arg.real, 6);
    }
  }
}
