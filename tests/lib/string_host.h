// The whole program on strings: a host whose standard input is a string and
// whose standard output and error are kept, and a call of run_program with
// a command line given as strings. For the unit tests and the fuzzer.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "tests/lib/string_streams.h"

// The base keeps where the streams are; nothing uses them before they are
// made.
class StringHost : public Host {
 public:
  explicit StringHost(std::string_view input, std::size_t chunk = 4096)
      : Host(in_, out_, error_), in_(input, chunk) {}
  // Standard input is `input` instead of a string.
  explicit StringHost(ByteSource& input) : Host(input, out_, error_), in_({}) {}

  const std::string& output_text() const { return out_.text; }
  const std::string& errors() const { return error_.text; }

 private:
  StringSource in_;
  StringSink out_;
  StringSink error_;
};

// A command line as main receives it: "autocorreccion", the arguments, and
// a null pointer after them.
class CommandWords {
 public:
  explicit CommandWords(const std::vector<std::string>& arguments) : words_{"autocorreccion"} {
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    pointers_.reserve(words_.size() + 1);
    std::transform(words_.begin(), words_.end(), std::back_inserter(pointers_),
                   [](std::string& word) { return word.data(); });
    pointers_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

inline int run_with_arguments(Host& host, const std::vector<std::string>& arguments) {
  CommandWords words(arguments);
  return run_program(parse_command_line(words.argc(), words.argv()), host);
}
