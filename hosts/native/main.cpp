// The native program: the host is the process's standard streams, and a
// terminal on both of them edits its lines.
#include <memory>

#include "app/program.h"
#include "platform/fd_streams.h"
#include "platform/terminal_editor.h"

namespace {
// Made before the host, which is made over them.
struct StandardStreams {
  FdSource input{0};
  FdSink output{1};
  FdSink error{2};
};

class NativeHost : private StandardStreams, public Host {
 public:
  NativeHost() : Host(StandardStreams::input, StandardStreams::output, error, open_file_descriptor) {}
  ClearStyle clear_style() override { return clear_style_for(1); }
  bool input_is_terminal() override { return is_terminal(0); }
  LineEditor* line_editor() override {
    if (can_edit_lines(0, 1)) editor_ = open_terminal_editor();
    return editor_.get();
  }

 private:
  std::unique_ptr<LineEditor> editor_;
};
}  // namespace

int main(int argc, char** argv) {
  NativeHost host;
  return run_program(argc, argv, host);
}
