// UTF-16 to UTF-8, a piece of the source at a time.
#include "platform/text_source.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kChunk = 1 << 16;
constexpr unsigned kReplacement = 0xFFFD;

void append_utf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

// The first two bytes tell: FF FE little-endian, FE FF big-endian. They
// come with a whole piece of the source, which a reader of text that is
// not UTF-16 then takes at once.
void Utf8Source::find_form() {
  while (raw_.size() < 2 && !at_end_) {
    const std::size_t old_size = raw_.size();
    raw_.resize(old_size + kChunk);
    const std::size_t got = source_.read_some(std::span(raw_).subspan(old_size, kChunk));
    raw_.resize(old_size + got);
    if (got == 0) at_end_ = true;
  }
  form_ = Form::Unchanged;
  if (raw_.size() < 2) return;
  const auto first = static_cast<unsigned char>(raw_[0]);
  const auto second = static_cast<unsigned char>(raw_[1]);
  if (first == 0xFF && second == 0xFE) form_ = Form::LittleEndian;
  if (first == 0xFE && second == 0xFF) form_ = Form::BigEndian;
  if (form_ != Form::Unchanged) {
    raw_.erase(0, 2);
    decoded_ = "\xEF\xBB\xBF";
  }
}

unsigned Utf8Source::unit_at(std::size_t i) const {
  const auto a = static_cast<unsigned char>(raw_[i]);
  const auto b = static_cast<unsigned char>(raw_[i + 1]);
  return form_ == Form::LittleEndian ? a | (b << 8) : (a << 8) | b;
}

// Decodes what the next read of the source gives; false at its end. A
// pair's high surrogate waits for its low one in raw_.
bool Utf8Source::decode_more() {
  if (at_end_ && raw_.empty()) return false;
  if (!at_end_) {
    const std::size_t old_size = raw_.size();
    raw_.resize(old_size + kChunk);
    const std::size_t got = source_.read_some(std::span(raw_).subspan(old_size, kChunk));
    raw_.resize(old_size + got);
    if (got == 0) at_end_ = true;
  }
  decoded_.clear();
  handed_ = 0;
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
  return true;
}

std::size_t Utf8Source::read_some(std::span<char> buffer) {
  if (form_ == Form::Unknown) find_form();
  if (form_ == Form::Unchanged) {
    if (!raw_.empty()) {
      const std::size_t count = std::min(buffer.size(), raw_.size());
      std::memcpy(buffer.data(), raw_.data(), count);
      raw_.erase(0, count);
      if (raw_.empty()) std::string().swap(raw_);  // what passes unchanged needs no buffer of its own
      return count;
    }
    return at_end_ ? 0 : source_.read_some(buffer);
  }
  while (handed_ == decoded_.size()) {
    if (!decode_more()) return 0;
  }
  const std::size_t count = std::min(buffer.size(), decoded_.size() - handed_);
  std::memcpy(buffer.data(), decoded_.data() + handed_, count);
  handed_ += count;
  return count;
}
