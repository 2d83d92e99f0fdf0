// The native program: the host is the process's standard streams, and a
// terminal on both of them edits its lines.
#include <memory>
#include <string>

#include "platform/fd_streams.h"
#include "platform/terminal_editor.h"
#include "platform/error_text.h"
#include "app/program.h"

namespace {
class StandardHost : public Host {
 public:
  ByteSource& input() override { return in_; }
  ByteSink& output() override { return out_; }
  ByteSink& error_output() override { return error_; }
  ClearStyle clear_style() override { return clear_style_for(1); }
  std::unique_ptr<ByteSource> open_file(const std::string& path, std::string& error) override {
    int code = 0;
    std::unique_ptr<ByteSource> file = FileSource::open(path.c_str(), code);
    if (file == nullptr) error = error_text(code);
    return file;
  }
  bool input_is_terminal() override { return is_terminal(0); }
  LineEditor* line_editor() override {
    if (can_edit_lines(0, 1)) editor_ = open_terminal_editor();
    return editor_.get();
  }

 private:
  FdSource in_{0};
  FdSink out_{1};
  FdSink error_{2};
  std::unique_ptr<LineEditor> editor_;
};
}  // namespace

int main(int argc, char** argv) {
  StandardHost host;
  return run_program(argc, argv, host);
}
