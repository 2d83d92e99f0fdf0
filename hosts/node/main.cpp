// The Node edition: the same program on Node's standard streams.
#include <string>

#include "app/program.h"
#include "platform/node_streams.h"

namespace {
// The base keeps where the streams are; nothing uses them before they are
// made.
class NodeHost : public Host {
 public:
  NodeHost() : Host(input_, output_, error_, open_node_file, create_node_file) {}
  ClearStyle clear_style() override { return node_clear_style(); }
  bool input_is_terminal() override { return node_input_is_terminal(); }
  bool same_file(const std::string& path, const std::string& other) override {
    return node_same_file(path.c_str(), other.c_str());
  }
  bool same_file_as_stream(const std::string& path, int stream) override {
    return node_same_file_as_descriptor(path.c_str(), stream);
  }

 private:
  NodeSource input_{0};
  NodeSink output_{1};
  NodeSink error_{2};
};
}  // namespace

int main(int argc, char** argv) {
  NodeHost host;
  return run_program(parse_command_line(argc, argv), host);
}
