// The native program: the host is the process's standard streams, and a
// terminal on both of them edits its lines.
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/fd_streams.h"
#include "platform/terminal_editor.h"

namespace {
// The base keeps where the streams are; nothing uses them before they are
// made.
class NativeHost : public Host {
 public:
  NativeHost() : Host(input_, output_, error_, open_file_descriptor, create_file_descriptor) {}
  ClearStyle clear_style() override { return clear_style_for(1); }
  bool input_is_terminal() override { return is_terminal(0); }
  bool same_file(const std::string& path, const std::string& other) override {
    return ::same_file(path.c_str(), other.c_str());
  }
  bool same_file_as_stream(const std::string& path, int stream) override {
    return same_file_as_descriptor(path.c_str(), stream);
  }
  LineEditor* line_editor() override {
    if (can_edit_lines(0, 1)) editor_ = open_terminal_editor();
    return editor_.get();
  }

 private:
  FdSource input_{0};
  FdSink output_{1};
  FdSink error_{2};
  std::unique_ptr<LineEditor> editor_;
};
}  // namespace

int main(int argc, char** argv) {
  NativeHost host;
  return run_program(parse_command_line(argc, argv), host);
}
