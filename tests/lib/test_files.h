// The files the tests read: any file's bytes, and the golden transcripts,
// every one of them in the order of the one list (tests/transcripts.txt).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Every byte of the file; empty when there is none.
std::string read_file(const std::filesystem::path& path);

struct Transcript {
  std::string name;
  std::string input;                   // NAME.in, what the student types
  std::string output;                  // NAME.out, every byte the program writes
  std::vector<std::string> arguments;  // NAME.args, one a line
};

// The transcript of this name, from tests/transcripts.
Transcript read_transcript(std::string_view name);
// Every transcript the list names.
std::vector<Transcript> listed_transcripts();
