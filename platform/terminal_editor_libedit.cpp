// Line editing and history at a terminal, with libedit's native interface.
// The library is loaded when a terminal asks for an editor, not when the
// program starts: a run on pipes or files never loads it, and so costs no
// start-up time or memory for it.
#include <dlfcn.h>
#include <histedit.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <clocale>
#include <string>
#include <string_view>

#include "platform/key_filter.h"
#include "platform/terminal_editor.h"
#include "platform/terminal_signals.h"

namespace {

// The functions of libedit that the editor calls, with their declared types.
struct Libedit {
  bool loaded = false;
  decltype(&::el_init) el_init = nullptr;
  decltype(&::el_end) el_end = nullptr;
  decltype(&::el_set) el_set = nullptr;
  decltype(&::el_wset) el_wset = nullptr;
  decltype(&::el_get) el_get = nullptr;
  decltype(&::el_gets) el_gets = nullptr;
  decltype(&::el_wline) el_wline = nullptr;
  decltype(&::el_cursor) el_cursor = nullptr;
  decltype(&::el_deletestr) el_deletestr = nullptr;
  decltype(&::el_resize) el_resize = nullptr;
  decltype(&::history_init) history_init = nullptr;
  decltype(&::history_end) history_end = nullptr;
  decltype(&::history) history = nullptr;
  // From the terminal library libedit is built on; missing, TERM is not checked.
  int (*tgetent)(char*, const char*) = nullptr;
};

template <class Function>
bool look_up(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

// The library stays loaded for the rest of the process, as a linked one would.
Libedit load_libedit() {
  Libedit api;
  void* library = ::dlopen(AUTOCORRECCION_LIBEDIT, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return api;
  api.loaded = look_up(library, "el_init", api.el_init) && look_up(library, "el_end", api.el_end) &&
               look_up(library, "el_set", api.el_set) && look_up(library, "el_wset", api.el_wset) && look_up(library, "el_get", api.el_get) &&
               look_up(library, "el_gets", api.el_gets) && look_up(library, "el_wline", api.el_wline) &&
               look_up(library, "el_cursor", api.el_cursor) && look_up(library, "el_deletestr", api.el_deletestr) &&
               look_up(library, "el_resize", api.el_resize) &&
               look_up(library, "history_init", api.history_init) &&
               look_up(library, "history_end", api.history_end) && look_up(library, "history", api.history);
  look_up(library, "tgetent", api.tgetent);
  return api;
}

const Libedit& libedit() {
  static const Libedit api = load_libedit();
  return api;
}

// libedit decodes what is typed by LC_CTYPE and silently drops bytes that do
// not decode, so in the program's C locale a typed "µ" would be lost. The
// terminal's own locale, or UTF-8 where that is plain ASCII, hands it to the
// number reader as the bytes the terminal sent. Nothing else the program
// does depends on the locale.
void use_the_terminal_character_set() {
  std::setlocale(LC_CTYPE, "");
  const std::string_view codeset = ::nl_langinfo(CODESET);
  if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII") std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Wide, as libedit keeps a function's name and help: passed narrow, they
// would be copied and never freed.
constexpr const wchar_t* kEndOrDeleteName = L"autocorreccion-end-or-delete";
constexpr const char* kEndOrDelete = "autocorreccion-end-or-delete";
constexpr int kHistorySize = 500;

// Keys beyond emacs mode's own bindings (Left, Right, Up, Down, Ctrl-A, B,
// E, F, H, K, L, N, P are there). Home, End and Delete as terminals send
// them; Ctrl-W and Ctrl-U erase as in a shell, the word and all before the
// cursor (emacs mode's own kill a region and the whole line); Ctrl-D ends
// input on an empty line and otherwise deletes the character under the
// cursor; Ctrl-R looks back in the history for a line that begins as the
// text before the cursor (emacs mode's own search writes an English
// prompt). Every other control key does nothing: emacs mode's transpose,
// yank, quoted insert, mark and Ctrl-X commands would act unseen. Esc never
// reaches the editor alone (platform/key_filter.h).
struct Binding {
  const char* key;
  const char* function;
};
constexpr Binding kBindings[] = {
    {"\\e[1~", "ed-move-to-beg"},      {"\\e[7~", "ed-move-to-beg"},     {"\\e[H", "ed-move-to-beg"},
    {"\\eOH", "ed-move-to-beg"},       {"\\e[4~", "ed-move-to-end"},     {"\\e[8~", "ed-move-to-end"},
    {"\\e[F", "ed-move-to-end"},       {"\\eOF", "ed-move-to-end"},      {"\\e[3~", "ed-delete-next-char"},
    {"^W", "ed-delete-prev-word"},     {"^U", "vi-kill-line-prev"},      {"^D", kEndOrDelete},
    {"^R", "ed-search-prev-history"},  {"^@", "ed-ignore"},              {"^G", "ed-ignore"},
    {"^I", "ed-ignore"},               {"^O", "ed-ignore"},              {"^Q", "ed-ignore"},
    {"^S", "ed-ignore"},               {"^T", "ed-ignore"},              {"^V", "ed-ignore"},
    {"^X", "ed-ignore"},               {"^Y", "ed-ignore"},              {"^]", "ed-ignore"},
    {"^^", "ed-ignore"},               {"^_", "ed-ignore"},
};

// The rest of an escape sequence comes with its Esc; one that has not come
// within this many milliseconds was an Esc alone.
constexpr int kSequenceWait = 100;

class LibeditEditor : public LineEditor {
 public:
  LibeditEditor() = default;
  LibeditEditor(const LibeditEditor&) = delete;
  LibeditEditor& operator=(const LibeditEditor&) = delete;
  ~LibeditEditor() override;

  bool open();
  bool read_line(const std::string& prompt, std::string& line) override;

 private:
  static LibeditEditor& of(EditLine* el);
  static char* prompt_of(EditLine* el);
  static unsigned char end_or_delete(EditLine* el, int key);
  static int read_char(EditLine* el, wchar_t* c);
  int wait_for_key(EditLine* el);
  void redraw(EditLine* el, bool on_a_fresh_line);
  static void append_rows_up(std::string& text, std::size_t count);
  void remember(const std::string& line);

  EditLine* el_ = nullptr;
  History* history_ = nullptr;
  HistEvent event_{};
  std::string prompt_;
  std::mbstate_t decoding_{};
  KeyFilter keys_;
  TerminalSignals signals_;
  int read_error_ = 0;  // errno of a read of the terminal that failed
};

LibeditEditor::~LibeditEditor() {
  const Libedit& api = libedit();
  if (el_ != nullptr) api.el_end(el_);
  if (history_ != nullptr) api.history_end(history_);
}

// The program handles the signals itself (platform/terminal_signals.h):
// libedit's own handlers would pass them on to the whole process group,
// the shell script that started the program included. Flow control is off
// while a line is edited, so that Ctrl-S cannot freeze the screen.
bool LibeditEditor::open() {
  const Libedit& api = libedit();
  if (!signals_.install(STDIN_FILENO)) return false;
  history_ = api.history_init();
  el_ = api.el_init("autocorreccion", stdin, stdout, stderr);
  if (history_ == nullptr || el_ == nullptr) return false;
  api.history(history_, &event_, H_SETSIZE, kHistorySize);
  api.history(history_, &event_, H_SETUNIQUE, 1);
  api.el_set(el_, EL_CLIENTDATA, this);
  api.el_set(el_, EL_EDITOR, "emacs");
  api.el_set(el_, EL_SIGNAL, 0);
  api.el_set(el_, EL_SETTY, "-d", "-ixon", static_cast<const char*>(nullptr));
  api.el_set(el_, EL_PROMPT, &prompt_of);
  api.el_set(el_, EL_GETCFN, &read_char);
  api.el_set(el_, EL_HIST, api.history, history_);
  api.el_wset(el_, EL_ADDFN, kEndOrDeleteName, L"End of input on an empty line, else delete the next character",
              &end_or_delete);
  for (const Binding& binding : kBindings) {
    api.el_set(el_, EL_BIND, binding.key, binding.function, static_cast<const char*>(nullptr));
  }
  return true;
}

// A line's keys are read with the editor's settings on the terminal; a
// read of the terminal that fails is an error, not the end of input.
bool LibeditEditor::read_line(const std::string& prompt, std::string& line) {
  prompt_ = prompt;
  int count = 0;
  signals_.begin_editing();
  const char* typed = libedit().el_gets(el_, &count);
  signals_.end_editing();
  if (read_error_ != 0) throw InputFailed{read_error_};
  if (typed == nullptr || count <= 0) return false;
  line.assign(typed, static_cast<std::size_t>(count));
  remember(line);
  return true;
}

// Every line with something on it goes into the history, without its newline.
void LibeditEditor::remember(const std::string& line) {
  const std::size_t end = line.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return;
  libedit().history(history_, &event_, H_ENTER, line.substr(0, end + 1).c_str());
}

LibeditEditor& LibeditEditor::of(EditLine* el) {
  void* editor = nullptr;
  libedit().el_get(el, EL_CLIENTDATA, &editor);
  return *static_cast<LibeditEditor*>(editor);
}

// The held text, drawn by libedit at the start of the line. It always starts
// at column 0, after a newline or a clear, as libedit's redraws assume.
char* LibeditEditor::prompt_of(EditLine* el) { return const_cast<char*>(of(el).prompt_.c_str()); }

void LibeditEditor::append_rows_up(std::string& text, std::size_t count) {
  if (count == 0) return;
  text += "\x1b[";
  text += std::to_string(count);
  text += 'A';
}

// Reads a character as libedit's own reader does: a byte at a time, decoded
// by LC_CTYPE, bytes that do not decode dropped; then through the key
// filter, which keeps Esc alone and unknown sequences from the editor.
int LibeditEditor::read_char(EditLine* el, wchar_t* c) {
  LibeditEditor& editor = of(el);
  editor.signals_.note_editing_settings();
  for (;;) {
    char32_t key = 0;
    if (editor.keys_.next(key)) {
      *c = static_cast<wchar_t>(key);
      return 1;
    }
    const int got = editor.wait_for_key(el);
    if (got <= 0) return got;
  }
}

// Waits for the terminal's next byte and hands the filter any character it
// completes: 1 then (or when the rest of a sequence did not come in time),
// 0 at the end of input, -1 when the terminal cannot be read. A resize or
// a continue while it waits draws the line again.
int LibeditEditor::wait_for_key(EditLine* el) {
  for (;;) {
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.events(), POLLIN, 0}};
    const int ready = ::poll(waits, 2, keys_.in_sequence() ? kSequenceWait : -1);
    if (ready == 0) {
      keys_.time_out();
      return 1;
    }
    if (ready < 0 || (waits[1].revents & POLLIN) != 0) {
      if (ready < 0 && errno != EINTR) {
        read_error_ = errno;
        return -1;
      }
      const TerminalEvents events = signals_.take_events();
      if (events.continued || events.resized) redraw(el, events.continued);
      continue;
    }
    if (waits[0].revents == 0) continue;
    char byte = 0;
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      read_error_ = errno;
      return -1;
    }
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, &byte, 1, &decoding_);
    if (used == static_cast<std::size_t>(-2)) continue;  // a character of several bytes
    if (used == static_cast<std::size_t>(-1)) {
      decoding_ = std::mbstate_t{};
      continue;
    }
    keys_.put(static_cast<char32_t>(wide));
    return 1;
  }
}

// After a resize libedit takes the cursor to be at the start of the line
// (it forgets what the screen shows), while a terminal that rewraps its
// lines has kept it after the same character, on a row that depends on the
// new width. So the cursor goes back to the start of the line, what is
// below is erased, and the prompt and the line are written in one piece,
// which the terminal wraps itself (and so rewraps at the next resize).
// libedit, told that the line starts there, then draws the same text over
// it and puts the cursor where it belongs. After a stop the shell has
// written below the line: the cursor is at the start of a fresh line, and
// the prompt and the line are drawn there.
void LibeditEditor::redraw(EditLine* el, bool on_a_fresh_line) {
  const Libedit& api = libedit();
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return;
  const std::size_t width = size.ws_col;
  const LineInfoW* line = api.el_wline(el);
  // A column for each character: every byte but UTF-8's continuation bytes.
  const auto prompt_columns = static_cast<std::size_t>(std::count_if(
      prompt_.begin(), prompt_.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xc0) != 0x80; }));
  const auto cursor_column = prompt_columns + static_cast<std::size_t>(line->cursor - line->buffer);
  const auto end_column = prompt_columns + static_cast<std::size_t>(line->lastchar - line->buffer);
  std::string text = "\r";
  if (!on_a_fresh_line) append_rows_up(text, cursor_column / width);
  text += "\x1b[J";
  text += prompt_;
  std::mbstate_t encoding{};
  char bytes[MB_LEN_MAX];
  for (const wchar_t* c = line->buffer; c < line->lastchar; ++c) {
    const std::size_t length = std::wcrtomb(bytes, *c, &encoding);
    if (length != static_cast<std::size_t>(-1)) text.append(bytes, length);
  }
  // A row filled to its last column keeps the cursor on it until more is written.
  text += '\r';
  append_rows_up(text, end_column == 0 ? 0 : (end_column - 1) / width);
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  api.el_resize(el);
  api.el_set(el, EL_REFRESH);
}

unsigned char LibeditEditor::end_or_delete(EditLine* el, int /*key*/) {
  const Libedit& api = libedit();
  const LineInfoW* line = api.el_wline(el);
  if (line->buffer == line->lastchar) return CC_EOF;  // nothing is written
  if (line->cursor == line->lastchar) return CC_ERROR;
  api.el_cursor(el, 1);
  api.el_deletestr(el, 1);
  return CC_REFRESH;
}

// A terminal type that the terminal library does not know gets no editor
// (libedit would say so in English, then edit as on a dumb terminal).
bool known_terminal() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || libedit().tgetent == nullptr) return true;
  char entry[4096];
  return libedit().tgetent(entry, term) == 1;
}

}  // namespace

std::unique_ptr<LineEditor> open_terminal_editor() {
  if (!libedit().loaded || !known_terminal()) return nullptr;
  use_the_terminal_character_set();
  auto editor = std::make_unique<LibeditEditor>();
  if (!editor->open()) return nullptr;
  return editor;
}
