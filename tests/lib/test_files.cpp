// The test files, read whole; the transcripts by the names their list gives.
#include "tests/lib/test_files.h"

#include <fstream>
#include <sstream>

std::string read_file(const std::filesystem::path& path) {
  // Binary mode keeps newline bytes as they are on disk. A file that is empty or cannot be opened
  // adds no characters, so the result is an empty string.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

namespace {
// A path that cannot be opened gives no lines, so a transcript with no .args file has no
// arguments.
std::vector<std::string> lines_of(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}
}  // namespace

Transcript read_transcript(std::string_view name) {
  const std::filesystem::path base = std::filesystem::path(TRANSCRIPT_DIR) / name;
  // The endings are appended to the text of the path, so a dot inside a name is kept.
  return {std::string(name), read_file(base.string() + ".in"), read_file(base.string() + ".out"),
          lines_of(base.string() + ".args")};
}

std::vector<Transcript> listed_transcripts() {
  std::vector<Transcript> all;
  for (const std::string& line : lines_of(TRANSCRIPT_LIST)) {
    if (!line.empty() && line[0] != '#') all.push_back(read_transcript(line));
  }
  return all;
}
