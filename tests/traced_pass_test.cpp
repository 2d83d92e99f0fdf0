// Every pass of every transcript run again with the books that record it:
// the tracing book and the sheet book print the very bytes the plain pass
// prints, and record a figure node for what each stored figure holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/runtime/dialogue.h"
#include "core/runtime/formula.h"
#include "tests/lib/string_streams.h"
#include "tests/lib/test_files.h"
#include "tests/lib/transcript_passes.h"

namespace {

// The bytes a pass prints, run by `run(inputs, screen)`.
template <class Run>
std::string printed(const KeptPass& pass, Run run) {
  StringSource nothing("");
  StringSink out;
  {
    Console console(nothing, out, ClearStyle::FormFeed);
    ConsoleScreen screen(console);
    GivenInputs inputs(GivenValues{pass.values, pass.answer});
    run(inputs, screen);
    console.flush();
  }
  return out.text;
}

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST(TracedPass, EveryTranscriptPassPrintsTheSameBytesWithEveryBook) {
  std::size_t passes = 0;
  for (const Transcript& transcript : listed_transcripts()) {
    for (const KeptPass& pass : passes_of(transcript)) {
      const Formula& formula = *pass.formula;
      const std::string plain = printed(pass, [&](PassInputs& in, Screen& s) { formula.pass(in, s); });

      Recorder recorder;
      TracingBook tracing(recorder);
      const std::string traced =
          printed(pass, [&](PassInputs& in, Screen& s) { formula.traced_pass(tracing, in, s); });
      EXPECT_NE(plain.find('='), std::string::npos) << transcript.name;
      EXPECT_EQ(traced, plain) << transcript.name << ", formula " << formula.number();

      // A sheet that gives every figure as the program stored it changes nothing.
      std::vector<SheetValue> sheet;
      std::size_t figures = 0;
      for (const Node& node : recorder.nodes()) {
        if (node.kind != NodeKind::figure) continue;
        ++figures;
        EXPECT_TRUE(same_bits(node.computed, static_cast<float>(node.value))) << transcript.name << ": " << node.name;
        sheet.push_back({node.name, node.computed});
      }
      EXPECT_GT(figures, 0u) << transcript.name;
      std::stable_sort(sheet.begin(), sheet.end(),
                       [](const SheetValue& a, const SheetValue& b) { return sheet_before(a.name, b.name); });
      Recorder sheet_recorder;
      SheetBook sheet_book(sheet_recorder, sheet);
      const std::string marked =
          printed(pass, [&](PassInputs& in, Screen& s) { formula.traced_pass(sheet_book, in, s); });
      EXPECT_EQ(marked, plain) << transcript.name << ", formula " << formula.number() << " with its own sheet";
      ++passes;
    }
  }
  EXPECT_GE(passes, 60u);
}

}  // namespace
