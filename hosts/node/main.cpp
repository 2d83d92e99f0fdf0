// The Node edition: the same program on Node's standard streams.
#include "app/program.h"
#include "platform/node_streams.h"

namespace {
// Made before the host, which is made over them.
struct NodeStreams {
  NodeSource input{0};
  NodeSink output{1};
  NodeSink error{2};
};

class NodeHost : private NodeStreams, public Host {
 public:
  NodeHost() : Host(NodeStreams::input, NodeStreams::output, error, open_node_file) {}
  ClearStyle clear_style() override { return node_clear_style(); }
  bool input_is_terminal() override { return node_input_is_terminal(); }
};
}  // namespace

int main(int argc, char** argv) {
  NodeHost host;
  return run_program(argc, argv, host);
}
