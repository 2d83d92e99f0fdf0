// The smallest C++ program that does what the start of a session does: it
// links the C++ runtime, writes a prompt and reads its answers. The
// benchmark compares the program's startup and memory with this one's.
#include <unistd.h>

#include <string>

int main() {
  const std::string prompt = "\n\n               Programa de autocorrecion\n\n >>";
  if (::write(1, prompt.data(), prompt.size()) < 0) return 1;
  char buffer[4096];
  while (::read(0, buffer, sizeof buffer) > 0) {
  }
  return 0;
}
