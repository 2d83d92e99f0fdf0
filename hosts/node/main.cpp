// The Node edition: the same program on Node's standard streams.
#include <memory>
#include <string>

#include "platform/node_streams.h"
#include "platform/error_text.h"
#include "app/program.h"

namespace {
class NodeHost : public Host {
 public:
  ByteSource& input() override { return in_; }
  ByteSink& output() override { return out_; }
  ByteSink& error_output() override { return error_; }
  ClearStyle clear_style() override { return node_clear_style(); }
  std::unique_ptr<ByteSource> open_file(const std::string& path, std::string& error) override {
    int code = 0;
    std::unique_ptr<ByteSource> file = NodeFileSource::open(path.c_str(), code);
    if (file == nullptr) error = error_text(code);
    return file;
  }
  bool input_is_terminal() override { return node_input_is_terminal(); }

 private:
  NodeSource in_;
  NodeSink out_{1};
  NodeSink error_{2};
};
}  // namespace

int main(int argc, char** argv) {
  NodeHost host;
  return run_program(argc, argv, host);
}
