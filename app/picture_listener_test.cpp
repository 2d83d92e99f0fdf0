// The listener that draws: the dialogue's bytes unchanged, one JSON object
// per pass, and the values each formula's picture step forms for its plot.
#include "app/picture_listener.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/menu.h"
#include "core/runtime/dialogue.h"
#include "formulas/registry.h"
#include "tests/lib/string_streams.h"
#include "tests/lib/test_files.h"

namespace {

// Every JSON object written, one a pass.
class PassSink : public ByteSink {
 public:
  void write_all(std::string_view bytes) override { passes.emplace_back(bytes); }
  std::vector<std::string> passes;
};

// A session on `input`, read `chunk` bytes at a time: what it printed and
// the JSON of each pass.
struct Drawn {
  std::string printed;
  std::vector<std::string> passes;
};
Drawn drawn(const std::string& input, bool workings = false, std::size_t chunk = 4096) {
  StringSource in(input, chunk);
  StringSink out;
  PassSink pictures;
  Console console(in, out, ClearStyle::FormFeed);
  ConsoleScreen printed(console);
  PictureListener listener(pictures);
  listener.show_workings(workings);
  PassListener* const listeners[] = {&listener};
  run_session(console, {printed, listeners});
  return {out.text, pictures.passes};
}

TEST(PictureListener, PrintsTheDialoguesBytesAndOnePassAtATime) {
  for (const char* name : {"f12_divider_example", "f9_worked_examples", "f36_worked_example_saturation"}) {
    const Transcript transcript = read_transcript(name);
    const Drawn session = drawn(transcript.input, false, 7);
    EXPECT_EQ(session.printed, transcript.output) << name;
    ASSERT_FALSE(session.passes.empty()) << name;
  }
}

TEST(PictureListener, EachPassNamesItsFormulaAndItsFiguresOnly) {
  const Drawn session = drawn("12\n12\n1000\n2000\n2000\n1\n10\n1000\n1000\n1000\n2\n2\n");
  ASSERT_EQ(session.passes.size(), 2u);
  const std::string& first = session.passes[0];
  EXPECT_EQ(first.rfind("{\"formula\":12,\"inputs\":[{\"name\":\"V\",\"value\":1.2e1,\"text\":\"12\",\"prefix\":\"\"},", 0),
            0u)
      << first;
  EXPECT_NE(first.find("{\"name\":\"VAB\",\"unit\":\"V\",\"text\":\"8.000000\",\"value\":8}"), std::string::npos);
  EXPECT_NE(first.find("{\"name\":\"VAB2\",\"unit\":\"V\",\"text\":\"6.000000\",\"value\":6}"), std::string::npos);
  EXPECT_NE(first.find("\"verdicts\":[],\"picture\":[],\"screens\":1}"), std::string::npos);
  EXPECT_NE(session.passes[1].find("\"text\":\"5.000000\",\"value\":5}"), std::string::npos);
}

// A pass is told how many screens it showed: formula 36's bias point and
// the analysis asked for after it are two, each pass of the session anew
// (the transcript's input: a pass with the saturation analysis, repeated).
TEST(PictureListener, EachPassCountsItsScreens) {
  const Drawn session = drawn(read_transcript("f36_worked_example_saturation").input);
  ASSERT_FALSE(session.passes.empty());
  for (const std::string& pass : session.passes) EXPECT_NE(pass.find("\"screens\":2"), std::string::npos) << pass;
}

// With workings shown, each pass's JSON ends with the working of each
// figure and verdict its screens showed, in screen order, analyses
// included; the screen is the dialogue's, without them.
TEST(PictureListener, WorkingsBesideTheScreen) {
  const Transcript transcript = read_transcript("f36_worked_example_small_signal");
  const Drawn session = drawn(transcript.input, true);
  EXPECT_EQ(session.printed, transcript.output);
  ASSERT_EQ(session.passes.size(), 1u);
  const std::string& json = session.passes[0];
  const std::size_t workings = json.find(",\"workings\":[{\"name\":\"IB\",\"text\":\"  IB = (VBB - VEE - VBE)");
  ASSERT_NE(workings, std::string::npos) << json;
  EXPECT_NE(json.find("{\"name\":\"ZONA ACTIVA\",\"text\":\"  VCE < 0.7: 3.5606968 < 0.7, falso\\u000a\"}", workings),
            std::string::npos)
      << json;
  const std::size_t last = json.find("{\"name\":\"Zout BASE COMUN\",\"text\":\"  Zout_BASE_COMUN = RC\\u000a");
  EXPECT_GT(last, json.find("{\"name\":\"AV EMISOR COMUN SIN RE\""));
  EXPECT_TRUE(json.ends_with("= 2000.000000 ohms\\u000a\"}]}")) << json;
}

TEST(PictureListener, NoWorkingsUnlessShown) {
  const Drawn session = drawn("12\n12\n1000\n2000\n2000\n2\n2\n");
  ASSERT_EQ(session.passes.size(), 1u);
  EXPECT_EQ(session.passes[0].find("workings"), std::string::npos);
}

using Values = std::map<std::string, std::string>;

// The picture step's values of a pass, as "name (unit)" and the text the
// page writes of each.
Values picture_of(int number, std::vector<Quantity> values, int answer = 0) {
  const Formula& formula = *find_formula(number);
  values.resize(formula.inputs.size());
  PictureValues pictured;
  formula.picture({values, answer}, pictured);
  Values texts;
  for (const PictureValue& value : pictured) {
    std::string digits;
    append_fixed(digits, value.value, value.decimals);
    texts[std::string(value.label.name) + " (" + std::string(value.label.unit) + ")"] = digits;
  }
  return texts;
}

// The load line of formula 36 ends at VCE = VCC - VEE and at
// IC = (VCC - VEE) / (RC + RE + RE / B); the worked examples' Q points lie on
// it: VCE = VCEcorte - IC (VCEcorte / ICsat).
TEST(PictureSteps, Formula36LoadLine) {
  EXPECT_EQ(picture_of(36, {5, 0, 10, 100000, 1000, 2000, 100}, 3),
            (Values{{"ICsat (A)", "0.003322"}, {"VCEactiva (V)", "0.700000"}, {"VCEcorte (V)", "10.000000"}}));
  EXPECT_EQ(picture_of(36, {2, -10, 10, 10000, 4700, 1000, 150}, 1),
            (Values{{"ICsat (A)", "0.003490"}, {"VCEactiva (V)", "0.700000"}, {"VCEcorte (V)", "20.000000"}}));
  const double IC = 0.002139303368, VCE = 3.560697;
  EXPECT_NEAR(10 - IC * (10 / (10.0 / 3010)), VCE, 1e-5);
  // No current gain: the line has no height.
  EXPECT_EQ(picture_of(36, {5, 0, 10, 100000, 1000, 2000, 0}, 3).at("ICsat (A)"), "0.000000");
}

TEST(PictureSteps, Formula49LoadLinesOfBothStages) {
  EXPECT_EQ(picture_of(49, {5, 0.01f, 12, 12, 22000, 10000, 2200, 3300, 100, 47000, 10000, 3300, 1000, 0, 150,
                                  10000}),
            (Values{{"IC1sat (A)", "0.002173"},
                    {"IC2sat (A)", "0.005573"},
                    {"VCE1corte (V)", "12.000000"},
                    {"VCE2corte (V)", "24.000000"},
                    {"VCEactiva (V)", "0.700000"}}));
}

// VELA whether the screen shows it (transistor 2 cut off) or not.
TEST(PictureSteps, Formula71EmitterWithoutBattery) {
  EXPECT_EQ(picture_of(71, {100, 1000, 12, 10000, 5000, 100, 200, 2, 470}),
            (Values{{"VBE (V)", "0.700000"}, {"VELA (V)", "0.131325"}}));
  EXPECT_EQ(picture_of(71, {1000, 200000, 12, 1000, 1000, 100, 100, 2, 1000}).at("VELA (V)"), "3.756479");
}

// The sink at TA + RDA P and the case at TA + Temp Carcaza: the worked
// examples' 25 C + 6 C/W x 10 W and 25 C + 65 C, then 25 + 10.5 x 4 and 25 + 44.
TEST(PictureSteps, Formula108TemperatureLadder) {
  EXPECT_EQ(picture_of(108, {150, 25, 62.5f, 0.7f, 10, 1.5f, 0.5f}),
            (Values{{"TC (C)", "90.00"}, {"TD (C)", "85.00"}}));
  EXPECT_EQ(picture_of(108, {150, 25, 62.5f, 0.5f, 4, 1.5f, 0.5f}),
            (Values{{"TC (C)", "69.00"}, {"TD (C)", "67.00"}}));
}

// The plots of formulas 9 and 12 need nothing the screen does not print.
TEST(PictureSteps, OnlyWhereAPictureNeedsMore) {
  EXPECT_EQ(find_formula(9)->picture, nullptr);
  EXPECT_EQ(find_formula(12)->picture, nullptr);
}

}  // namespace
