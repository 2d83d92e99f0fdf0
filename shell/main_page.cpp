// The page edition: the program inside a web page, its input the lines the
// student submits there and its output the page's screen (web/page.js).
// Waiting for a line suspends the program (asyncify) and hands the browser
// back its main thread until the page has one.
#include <emscripten.h>

#include "shell/program.h"

// The page's side, called from here: the next bytes of input (at most one
// line, nothing at end of input), bytes of output, and the program's end.
EM_ASYNC_JS(int, page_read, (char* buffer, int capacity), {
  const bytes = await Module['pageRead'](capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_JS(void, page_write, (const char* bytes, int count), {
  Module['pageWrite'](HEAPU8.slice(bytes, bytes + count));
});

EM_JS(void, page_end, (int status), {
  Module['pageEnd'](status);
});

namespace {

class PageSource : public ByteSource {
 public:
  std::size_t read_some(char* buffer, std::size_t capacity) override {
    const int got = page_read(buffer, static_cast<int>(capacity));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
};

class PageSink : public ByteSink {
 public:
  void write_all(std::string_view bytes) override { page_write(bytes.data(), static_cast<int>(bytes.size())); }
};

class PageHost : public Host {
 public:
  ByteSource& input() override { return in_; }
  ByteSink& output() override { return out_; }
  // The page has no standard error; a message goes on its screen.
  void report_error(std::string_view line) override {
    out_.write_all(line);
    out_.write_all("\n");
  }
  // The page reads a form feed as a clear and never shows an escape sequence.
  ClearStyle clear_style() override { return ClearStyle::FormFeed; }

 private:
  PageSource in_;
  PageSink out_;
};

}  // namespace

int main(int argc, char** argv) {
  PageHost host;
  const int status = run_program(argc, argv, host);
  page_end(status);
  return status;
}
