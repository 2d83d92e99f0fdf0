// The page edition: the program's dialogue inside a web page, its input the
// lines the student submits there, its output the page's screen and, after
// each pass, the pass as JSON for the page's picture of it (web/page.js).
// Waiting for a line suspends the program (asyncify) and hands the browser
// back its main thread until the page has one. The page runs the dialogue
// alone: it has no files for the answer tables, and its only option is the
// check box of --prefijos.
#include <emscripten.h>

#include <cstring>

#include "shell/menu.h"
#include "shell/picture_screen.h"

// The page's side, called from here: the next bytes of input (at most one
// line, nothing at end of input), bytes of output, a pass's JSON, and the
// program's end.
EM_ASYNC_JS(int, page_read, (char* buffer, int capacity), {
  const bytes = await Module['pageRead'](capacity);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_JS(void, page_write, (const char* bytes, int count), {
  Module['pageWrite'](HEAPU8.slice(bytes, bytes + count));
});

EM_JS(void, page_picture, (const char* bytes, int count), {
  Module['pagePicture'](HEAPU8.slice(bytes, bytes + count));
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

class PictureSink : public ByteSink {
 public:
  void write_all(std::string_view bytes) override { page_picture(bytes.data(), static_cast<int>(bytes.size())); }
};

// The page passes an option's argument only when its check box is ticked.
bool asked_for(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], option) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  PageSource in;
  PageSink out;
  PictureSink pictures;
  // The page reads a form feed as a clear and never shows an escape sequence.
  Console console(in, out, ClearStyle::FormFeed);
  if (asked_for(argc, argv, "--prefijos")) console.set_value_syntax(ValueSyntax::Prefixed);
  PictureScreen screen(console, pictures);
  const int status = run_session(console, screen);
  page_end(status);
  return status;
}
