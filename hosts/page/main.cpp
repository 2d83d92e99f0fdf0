// The page edition: the program's dialogue inside a web page, its input the
// lines the student submits there, its output the page's screen and, after
// each pass, the pass as JSON for the page's picture of it (web/page.js).
// Waiting for a line suspends the program (asyncify) and hands the browser
// back its main thread until the page has one. An entry that a prompt cannot
// take whole is read on as typed, so that a session kept in the page's
// address replays as before, and the page is told, to show it in its own
// words. The page runs the program without its answer tables: it has no
// files, and no sheet on its input; its arguments are the options of its
// check boxes, --prefijos, --desarrollo and --corregir. With the last, the
// student's sheet of the last pass is marked by a second entry
// (page_mark_sheet), which the page calls while the dialogue waits for a
// line: it never waits itself.
#include <emscripten.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "core/marking/pass_sheet.h"
#include "app/pass_json.h"
#include "app/picture_listener.h"

// The page's side, called from here: the next bytes of input (at most one
// line, nothing at end of input), bytes of output, a pass's JSON, an entry
// not taken whole (its JSON), a sheet's marks (their JSON), bytes of
// standard error, and the program's end.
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

EM_JS(void, page_entry, (const char* json, int count), {
  Module['pageEntry'](HEAPU8.slice(json, json + count));
});

EM_JS(void, page_sheet, (const char* bytes, int count), {
  Module['pageSheet'](HEAPU8.slice(bytes, bytes + count));
});

EM_JS(void, page_error, (const char* bytes, int count), {
  console.error(new TextDecoder().decode(HEAPU8.slice(bytes, bytes + count)));
});

EM_JS(void, page_end, (int status), {
  Module['pageEnd'](status);
});

namespace {

class PageSource : public ByteSource {
 public:
  std::size_t read_some(std::span<char> buffer) override {
    const int got = page_read(buffer.data(), static_cast<int>(buffer.size()));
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

// Standard error, which the page never shows: the browser's console.
class ErrorSink : public ByteSink {
 public:
  void write_all(std::string_view bytes) override { page_error(bytes.data(), static_cast<int>(bytes.size())); }
};

// An entry a prompt cannot take whole: the page is told what it was, the
// fault by name, what the prefix box would read there and, for a point that
// may group thousands, both readings (its JSON); the read goes on as typed.
class PageEntries : public EntryObserver {
 public:
  bool ask_again(const EntryNotTaken& entry) override {
    json_.clear();
    append_entry_json(json_, entry);
    page_entry(json_.data(), static_cast<int>(json_.size()));
    return false;
  }

 private:
  std::string json_;
};

// The student's sheet of the last pass, the texts the page last sent for
// it, and the marks' JSON.
struct SheetState {
  PassSheet sheet;
  std::string typed;
  std::string json;
};
SheetState& sheet_state() {
  static SheetState state;
  return state;
}

// The page reads a form feed as a clear (the host's clear by default) and
// never shows an escape sequence; it has no files. The base keeps where the
// streams are; nothing uses them before they are made.
class PageHost : public Host {
 public:
  // With workings, the passes' JSON carries them, for the page to show
  // beside its screen.
  PageHost(bool workings, bool sheet) : Host(input_, output_, error_), workings_(workings), sheet_(sheet) {}
  EntryObserver* entry_observer() override { return &entries_; }
  PassListener* pass_listener() override {
    pictures_listener_.show_workings(workings_);
    pictures_listener_.correct_sheet(sheet_ ? &sheet_state().sheet : nullptr);
    return &pictures_listener_;
  }

 private:
  PageSource input_;
  PageSink output_;
  ErrorSink error_;
  PageEntries entries_;
  PictureSink pictures_;
  bool workings_;
  bool sheet_;
  PictureListener pictures_listener_{pictures_};
};

}  // namespace

// Where the page writes the texts of the sheet's fields, `size` bytes.
extern "C" EMSCRIPTEN_KEEPALIVE char* page_sheet_text(int size) {
  std::string& typed = sheet_state().typed;
  typed.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  return typed.data();
}

// The sheet's texts, one field's a line in the order of the pass's fields,
// marked against the last pass; the page is handed the marks' JSON.
extern "C" EMSCRIPTEN_KEEPALIVE void page_mark_sheet() {
  SheetState& state = sheet_state();
  std::vector<std::string_view> fields;
  std::string_view rest = state.typed;
  while (true) {
    const std::size_t end = rest.find('\n');
    fields.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const std::vector<PassSheet::FieldMark>& marks = state.sheet.mark(fields);
  state.json.clear();
  append_sheet_json(state.json, state.sheet, marks);
  page_sheet(state.json.data(), static_cast<int>(state.json.size()));
}

int main(int argc, char** argv) {
  // The page's arguments are its check boxes' options. «Ver el desarrollo»
  // (--desarrollo) puts the workings beside the screen, not in it, and
  // «Corregir mi hoja» (--corregir) the student's sheet: the dialogue runs
  // as without them.
  CommandLine command = parse_command_line(argc, argv);
  PageHost host(std::exchange(command.options.working, false), std::exchange(command.options.correct, false));
  const int status = run_program(command, host, kNoAnswerTables);
  page_end(status);
  return status;
}
