// The whole program on strings: a host whose standard input is a string and
// whose standard output and error are kept, and a call of run_program with
// a command line given as strings. For the unit tests and the fuzzer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fd_streams.h"
#include "shell/program.h"

class StringHost : public Host {
 public:
  explicit StringHost(std::string_view input, std::size_t chunk = 4096) : in_(input, chunk) {}
  ByteSource& input() override { return in_; }
  ByteSink& output() override { return out_; }
  void report_error(std::string_view line) override {
    errors.append(line);
    errors += '\n';
  }
  ClearStyle clear_style() override { return ClearStyle::FormFeed; }

  const std::string& output_text() const { return out_.text; }
  std::string errors;

 private:
  StringSource in_;
  StringSink out_;
};

// run_program with argv[0] "autocorreccion" followed by `arguments`.
inline int run_with_arguments(Host& host, const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"autocorreccion"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return run_program(static_cast<int>(words.size()), argv.data(), host);
}
