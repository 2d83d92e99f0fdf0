// UTF-16 and Windows-1252 to UTF-8, a piece of the source at a time; UTF-8
// checked as it passes.
#include "platform/text_source.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/windows_1252.h"

namespace {

constexpr std::size_t kChunk = 1 << 16;
constexpr unsigned kReplacement = 0xFFFD;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Whether `bytes` are UTF-8; a character cut at their end counts unless
// they are `complete`.
bool is_utf8(std::string_view bytes, bool complete) {
  Utf8Check check;
  const bool bad = std::any_of(bytes.begin(), bytes.end(),
                               [&](char c) { return check.take(static_cast<unsigned char>(c)) == Utf8Check::Step::Bad; });
  return !bad && (!complete || !check.inside());
}

// The run of ASCII at the start of `bytes`, found eight bytes at a time.
std::size_t ascii_run(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

// Where the next `byte` is from `from` on, or the size when there is none:
// memchr, which passes over a line at a time.
std::size_t find_byte(std::string_view text, char byte, std::size_t from) {
  const void* found = std::memchr(text.data() + from, byte, text.size() - from);
  return found == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

}  // namespace

// A source that fails has ended: what was read of it is all there is,
// whoever asks next (the encoding, once the failure is being told).
std::size_t Utf8Source::read_source(std::span<char> buffer) {
  constexpr std::size_t kFirstBytes = 8;
  try {
    const std::size_t got = source_.read_some(buffer);
    if (got == 0) at_end_ = true;
    if (first_bytes_.size() < kFirstBytes) {
      first_bytes_.append(buffer.data(), std::min(got, kFirstBytes - first_bytes_.size()));
    }
    return got;
  } catch (const InputFailed&) {
    at_end_ = true;
    throw;
  }
}

// Appends a piece of the source to raw_; false at its end.
bool Utf8Source::read_more() {
  if (at_end_) return false;
  const std::size_t old_size = raw_.size();
  raw_.resize(old_size + kChunk);
  std::size_t got = 0;
  try {
    got = read_source(std::span(raw_).subspan(old_size, kChunk));
  } catch (const InputFailed&) {
    raw_.resize(old_size);
    throw;
  }
  raw_.resize(old_size + got);
  return got != 0;
}

// The first bytes tell: FF FE little-endian, FE FF big-endian, EF BB BF
// UTF-8. They come with a whole piece of the source, which a reader of
// text that is not UTF-16 then takes at once.
void Utf8Source::find_form() {
  while (raw_.size() < 2 && read_more()) {
  }
  if (raw_.starts_with(kUtf8Mark.substr(0, 2))) {
    while (raw_.size() < kUtf8Mark.size() && read_more()) {
    }
  }
  form_ = raw_.starts_with(kUtf8Mark) ? Form::Utf8 : Form::Undecided;
  if (raw_.size() < 2) return;
  const auto first = static_cast<unsigned char>(raw_[0]);
  const auto second = static_cast<unsigned char>(raw_[1]);
  if (first == 0xFF && second == 0xFE) form_ = Form::LittleEndian;
  if (first == 0xFE && second == 0xFF) form_ = Form::BigEndian;
  if (form_ == Form::LittleEndian || form_ == Form::BigEndian) {
    raw_.erase(0, 2);
    decoded_ = kUtf8Mark;
  }
}

// raw_ starts where the ASCII handed over so far ends: the rest of the
// first kDecidingLength bytes decide.
void Utf8Source::decide() {
  if (offset_ >= kDecidingLength) {
    form_ = Form::Utf8;
    return;
  }
  while (offset_ + raw_.size() < kDecidingLength && read_more()) {
  }
  const std::size_t window = std::min(raw_.size(), kDecidingLength - offset_);
  const bool complete = at_end_ && window == raw_.size();
  form_ = is_utf8(std::string_view(raw_).substr(0, window), complete) ? Form::Utf8 : Form::Windows1252;
}

TextEncoding Utf8Source::encoding() {
  if (form_ == Form::Unknown) find_form();
  if (form_ == Form::Undecided) decide();
  if (form_ == Form::Windows1252) return TextEncoding::Windows1252;
  return form_ == Form::Utf8 ? TextEncoding::Utf8 : TextEncoding::Utf16;
}


// The lines a run of ASCII ends: every LF and every CR, but a CR LF once.
void Utf8Source::count_lines(std::string_view run) {
  if (run.empty()) return;
  for (std::size_t at = 0; (at = find_byte(run, '\n', at)) != run.size(); ++at) ++line_;
  if (after_cr_ && run[0] == '\n') --line_;
  for (std::size_t at = 0; (at = find_byte(run, '\r', at)) != run.size(); ++at) {
    if (at + 1 == run.size() || run[at + 1] != '\n') ++line_;
  }
  after_cr_ = run.back() == '\r';
}

// Counts the lines, and finds the first byte that breaks UTF-8's rules: a
// byte that can stand nowhere, or one that ends a character too soon, in
// which case the character's first byte is the bad one. Runs of ASCII
// between characters, most of a sheet, are passed over eight bytes at a
// time.
void Utf8Source::check_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (bad_line_ == 0 && i < bytes.size()) {
    if (!check_.inside()) {
      const std::size_t run = ascii_run(bytes.substr(i));
      count_lines(bytes.substr(i, run));
      i += run;
      if (i == bytes.size()) return;
    }
    const auto c = static_cast<unsigned char>(bytes[i++]);
    after_cr_ = false;
    const bool inside = check_.inside();
    if (check_.take(c) == Utf8Check::Step::Bad) {
      bad_byte_ = inside ? lead_ : c;
      bad_line_ = inside ? lead_line_ : line_;
    } else if (!inside) {
      lead_ = c;
      lead_line_ = line_;
    }
  }
}

// A character left incomplete by the end of the text.
void Utf8Source::check_end() {
  if (bad_line_ == 0 && check_.inside()) {
    bad_byte_ = lead_;
    bad_line_ = lead_line_;
  }
}

std::size_t Utf8Source::hand_over_raw(std::span<char> buffer, std::size_t count) {
  std::memcpy(buffer.data(), raw_.data(), count);
  check_utf8(std::string_view(raw_).substr(0, count));
  offset_ += count;
  raw_.erase(0, count);
  if (raw_.empty()) std::string().swap(raw_);  // what passes unchanged needs no buffer of its own
  return count;
}

unsigned Utf8Source::unit_at(std::size_t i) const {
  const auto a = static_cast<unsigned char>(raw_[i]);
  const auto b = static_cast<unsigned char>(raw_[i + 1]);
  return form_ == Form::LittleEndian ? a | (b << 8) : (a << 8) | b;
}

// A pair's high surrogate waits for its low one in raw_.
void Utf8Source::decode_utf16() {
  std::size_t i = 0;
  for (; i + 2 <= raw_.size(); i += 2) {
    const unsigned unit = unit_at(i);
    if (is_high_surrogate(unit)) {
      if (i + 4 > raw_.size() && !at_end_) break;  // its pair may be in the next piece
      if (i + 4 <= raw_.size() && is_low_surrogate(unit_at(i + 2))) {
        append_utf8(decoded_, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(i + 2) - 0xDC00));
        i += 2;
        continue;
      }
      append_utf8(decoded_, kReplacement);
    } else {
      append_utf8(decoded_, is_low_surrogate(unit) ? kReplacement : unit);
    }
  }
  raw_.erase(0, i);
  if (at_end_ && !raw_.empty()) {  // an odd last byte
    append_utf8(decoded_, kReplacement);
    raw_.clear();
  }
}

void Utf8Source::decode_windows_1252() {
  for (char c : raw_) append_utf8(decoded_, windows_1252_character(static_cast<unsigned char>(c)));
  raw_.clear();
}

// Decodes what is in raw_, with what the next read of the source gives;
// false at its end.
bool Utf8Source::decode_more() {
  if (at_end_ && raw_.empty()) return false;
  read_more();
  decoded_.clear();
  handed_ = 0;
  if (form_ == Form::Windows1252) {
    decode_windows_1252();
  } else {
    decode_utf16();
  }
  return true;
}

// Text not known to be UTF-8 or Windows-1252 is handed over while it is
// ASCII; its first other byte decides.
std::size_t Utf8Source::read_some(std::span<char> buffer) {
  if (form_ == Form::Unknown) find_form();
  while (form_ == Form::Undecided) {
    const std::size_t ascii = ascii_run(std::string_view(raw_).substr(0, std::min(raw_.size(), buffer.size())));
    if (ascii > 0) return hand_over_raw(buffer, ascii);
    if (!raw_.empty()) {
      decide();
    } else if (!read_more()) {
      form_ = Form::Utf8;
    }
  }
  if (form_ == Form::Utf8) {
    if (!raw_.empty()) return hand_over_raw(buffer, std::min(buffer.size(), raw_.size()));
    const std::size_t got = at_end_ ? 0 : read_source(buffer);
    if (got == 0) {
      check_end();
      return 0;
    }
    check_utf8(std::string_view(buffer.data(), got));
    offset_ += got;
    return got;
  }
  while (handed_ == decoded_.size()) {
    if (!decode_more()) return 0;
  }
  const std::size_t count = std::min(buffer.size(), decoded_.size() - handed_);
  std::memcpy(buffer.data(), decoded_.data() + handed_, count);
  handed_ += count;
  return count;
}

void SourceEncodedSink::write_all(std::string_view bytes) {
  if (!asked_) {
    asked_ = true;
    if (source_.encoding() == TextEncoding::Windows1252) windows_1252_.emplace(out_);
  }
  if (windows_1252_) {
    windows_1252_->write_all(bytes);
  } else {
    out_.write_all(bytes);
  }
}

std::string_view SourceEncodedSink::first_lacking() const {
  return windows_1252_ ? std::string_view(windows_1252_->first_lacking()) : std::string_view();
}

std::string_view SourceEncodedSink::stand_in() const {
  return windows_1252_ ? windows_1252_->first_stand_in() : std::string_view();
}
