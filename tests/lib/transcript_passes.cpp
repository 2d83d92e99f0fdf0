// A transcript's dialogue run once, its passes kept as they end.
#include "tests/lib/transcript_passes.h"

#include "app/command_line.h"
#include "app/menu.h"
#include "core/runtime/dialogue.h"
#include "core/runtime/pass.h"
#include "tests/lib/string_host.h"
#include "tests/lib/string_streams.h"

namespace {

// Passes are gathered in the order the session reports them, which is the order passes_of returns.
class PassKeeper : public PassListener {
 public:
  void pass_done(const Formula& formula, const GivenValues& given) override {
    // The values are copied into a vector the record owns, while the formula is kept only by
    // address and must outlive the record.
    passes.push_back({&formula, {given.values.begin(), given.values.end()}, given.answer});
  }
  std::vector<KeptPass> passes;
};

}  // namespace

std::vector<KeptPass> passes_of(const Transcript& transcript) {
  StringSource in(transcript.input);
  StringSink out;
  Console console(in, out, ClearStyle::FormFeed);
  CommandWords words(transcript.arguments);
  // Of the parsed options only prefixes is applied, and before the session starts, so that the
  // first value is already read with that syntax.
  if (parse_command_line(words.argc(), words.argv()).options.prefixes) {
    console.set_value_syntax(ValueSyntax::Prefixed);
  }
  ConsoleScreen screen(console);
  PassKeeper keeper;
  PassListener* const listeners[] = {&keeper};
  run_session(console, {screen, listeners});
  return keeper.passes;
}
