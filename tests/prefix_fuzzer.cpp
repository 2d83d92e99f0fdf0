// Feeds arbitrary bytes to the reader of values with SI prefixes and to the
// check of what a prompt can take whole. The reader must stop within the
// text and where it stops (the text cut there reads the same), read as
// scan_float where there is no letter and no byte past ASCII, and give the
// value that the decimal it shows in a notice gives. The check must agree
// with the readers, and its notice must hold no control byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/bit_cast.h"
#include "platform/entry_check.h"
#include "platform/entry_notice.h"
#include "platform/unit_spellings.h"
#include "platform/number_reading.h"

namespace {

void check(bool holds, const char* what, std::string_view text) {
  if (holds) return;
  std::fprintf(stderr, "%s: [%.*s]\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

bool same_magnitude(float a, float b) {
  return (bit_cast<std::uint32_t>(a) & 0x7fffffffu) == (bit_cast<std::uint32_t>(b) & 0x7fffffffu);
}

bool same_bits(float a, float b) { return bit_cast<std::uint32_t>(a) == bit_cast<std::uint32_t>(b); }

bool has_letters_or_more_than_ascii(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) return true;
  }
  return false;
}

bool ends_a_word(std::string_view text, std::size_t i) {
  return i == text.size() || std::strchr(" \t\n\r\v\f", text[i]) != nullptr;
}

void check_reader(std::string_view text) {
  const ScannedFloat got = scan_prefixed_float(text);
  check(got.length <= text.size(), "read past the text", text);
  if (!has_letters_or_more_than_ascii(text)) {
    const ScannedFloat plain = scan_float(text);
    check(got.length == plain.length && same_bits(got.value, plain.value), "not as scan_float", text);
  }
  const std::string shown = prefixed_decimal_text(text);
  check(shown.empty() == (got.length == 0), "a decimal shown for no value, or none for one", text);
  if (got.length == 0) return;
  const ScannedFloat cut = scan_prefixed_float(text.substr(0, got.length));
  check(cut.length == got.length && same_bits(cut.value, got.value), "reads otherwise where it stops", text);
  const ScannedFloat back = scan_float(shown);
  check(back.length == shown.size() && same_magnitude(back.value, got.value), "the decimal shown reads otherwise",
        text);
}

void check_entry(std::string_view text, EntryKind kind, ValueSyntax syntax, std::optional<std::string_view> unit) {
  const std::size_t first = text.find_first_not_of(" \t\n\r\v\f");
  if (first == std::string_view::npos) return;  // the readers skip blanks before they check
  const std::string_view rest = text.substr(first);
  const std::optional<EntryNotTaken> fault = entry_fault(text, rest, kind, syntax, unit);
  if (!fault) {
    const std::size_t taken = kind == EntryKind::Answer                ? scan_int(rest).length
                              : syntax == ValueSyntax::Prefixed ? scan_prefixed_float(rest).length
                                                                : scan_float(rest).length;
    check(taken > 0 && ends_a_word(rest, taken), "taken whole, but not read to a word's end", text);
    return;
  }
  check(!fault->entry.empty() && rest.starts_with(fault->entry), "the entry quoted is not what was typed", text);
  if (fault->fault == EntryFault::WrongUnit) {
    check(syntax == ValueSyntax::Prefixed && unit && fault->unit == *unit, "a unit told where none is asked", text);
    check(!fault->typed_unit.empty() && !is_typed_unit_of(fault->typed_unit, *unit), "a unit of the prompt refused",
          text);
  }
  if (!fault->prefixed.empty()) {
    check(syntax == ValueSyntax::Plain && kind == EntryKind::Value, "a -p reading offered where -p is on", text);
    check(same_magnitude(scan_float(fault->prefixed).value, scan_prefixed_float(rest).value),
          "the -p reading offered is not what -p reads", text);
  }
  for (char c : entry_notice(*fault)) {
    const auto byte = static_cast<unsigned char>(c);
    check(byte >= 0x20 && byte != 0x7f, "a control byte in the notice", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_reader(text);
  for (EntryKind kind : {EntryKind::Value, EntryKind::Answer}) {
    for (ValueSyntax syntax : {ValueSyntax::Plain, ValueSyntax::Prefixed}) {
      for (const std::optional<std::string_view> unit : {std::optional<std::string_view>(), {"ohms"}, {""}}) {
        check_entry(text, kind, syntax, unit);
      }
    }
  }
  return 0;
}
