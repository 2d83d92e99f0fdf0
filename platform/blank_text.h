// Blanks as the C library's isspace knows them in the C locale, and text
// without them at either end: how cells, headers and typed answers are
// trimmed before they are read.
#pragma once

#include <string_view>

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

inline std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}
