// Answer tables in process: the header matched to the inputs, carried
// columns, cells read whole, the separator's decimal mark, and every kind
// of bad input reported without losing a row.
#include "shell/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fd_streams.h"
#include "shell/formula_table.h"
#include "tests/string_host.h"

namespace {

// Everything one run of run_table leaves behind: its exit status, the whole output as one string,
// and the error text split into lines so a test can compare count and order.
struct Answer {
  int status;
  std::string out;
  std::vector<std::string> errors;
};

// The lines on standard error, each without its newline.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  // The condition looks for the next newline before each pass, so text after the last newline is
  // dropped: "a\nb" gives only "a".
  for (std::size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Runs a table in process, handing the CSV over in pieces of 5 bytes so that cells and line ends
// fall across reads. The formula number must exist in the table, since the lookup's result is
// dereferenced unchecked.
Answer table(int formula, const std::string& csv) {
  StringHost host("");
  StringSource source(csv, 5);
  const int status = run_table(*find_table_formula(formula), source, host);
  return {status, host.output_text(), lines_of(host.errors())};
}

// The four inputs in the formula's own spelling, then its twelve figures. Carried columns come
// before this, so tests with extra columns put their names in front.
const std::string kHeader12 =
    "V,R1,R2,R3,VAB (V),IT (A),PR1 (W),PR2 (W),RP (ohms),VAB2 (V),I1M (A),I2M (A),I3M (A),PR1M (W),PR2M (W),PR3M (W)\n";
// V = 10 and three resistors of 1000 ohms.
const std::string kEqualResistors =
    "5.000000,0.005000,0.025000,0.025000,500.000000,3.333333,0.006667,0.003333,0.003333,0.044444,0.011111,0.011111\n";

TEST(Table, HeaderMatchedAnyCaseAnyOrderCarriedColumnsFirst) {
  // Carried cells keep their sheet order while inputs move to the formula's order, so the record
  // comes out as B, ana, then V, R1, R2, R3.
  const Answer run = table(12, " r2 ,grupo,V,R1,alumno,r3\n1000,B,10,1000,ana,1000\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "grupo,alumno," + kHeader12 + "B,ana,10,1000,1000,1000," + kEqualResistors);
  EXPECT_TRUE(run.errors.empty());
}

TEST(Table, InputsAsTypedCellsReadWhole) {
  // Blanks around a number, an exponent, a decimal comma in quotes.
  const Answer run = table(12, "V,R1,R2,R3\n\" 10 \",1e3,\"1000,0\",1000.\n");
  // Input cells are echoed as typed, not as parsed: the blanks around 10 stay, and only the cell
  // containing the separator needs its quotes back.
  EXPECT_EQ(run.out, kHeader12 + " 10 ,1e3,\"1000,0\",1000.," + kEqualResistors);
  EXPECT_EQ(run.status, 0);
}

TEST(Table, DecimalCommasWhereTheSeparatorIsNotAComma) {
  const std::string header = "V;R1;R2;R3;VAB (V);IT (A);PR1 (W);PR2 (W);RP (ohms);VAB2 (V);I1M (A);I2M (A);I3M (A);"
                             "PR1M (W);PR2M (W);PR3M (W)\n";
  // Only computed figures take the decimal comma. With 12 V over 1000 and 2000 ohms, VAB is 12 *
  // 2000 / 3000 = 8, written 8,000000, which needs no quotes because the separator is a semicolon.
  EXPECT_EQ(table(12, "V;R1;R2;R3\n12;1000;2000;2000\n").out,
            header + "12;1000;2000;2000;8,000000;0,004000;0,016000;0,032000;1000,000000;6,000000;0,006000;0,003000;"
                     "0,003000;0,036000;0,018000;0,018000\n");
  const Answer tabs = table(12, "V\tR1\tR2\tR3\n10\t1000\t1000\t1000\n");
  EXPECT_NE(tabs.out.find("\n10\t1000\t1000\t1000\t5,000000\t0,005000\t"), std::string::npos);
}

TEST(Table, InfinitiesAndNaNAsTheScreenWritesThem) {
  // R1 + R2 = 0 makes VAB infinite; R3 = 0 makes RP and VAB2 zero, and I3M
  // and PR3M zero divided by zero.
  const Answer run = table(12, "V,R1,R2,R3\n10,-1000,1000,1000\n10,1000,1000,0\n");
  // With IT infinite, PR1 takes the sign of the negative R1, hence the single -Inf.
  EXPECT_NE(run.out.find("\n10,-1000,1000,1000,Inf,Inf,-Inf,Inf,"), std::string::npos);
  EXPECT_TRUE(run.out.ends_with(",0.000000,0.000000,0.010000,0.000000,NaN,0.100000,0.000000,NaN\n"));
}

TEST(Table, BadCellsReportedTheirRowsKept) {
  const Answer run = table(12, "alumno,V,R1,R2,R3\nana,10,4k7,1000,x\nbeto,10,1000,1000,1000\ncarla,,1000,1000,1000\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, (std::vector<std::string>{"linea 2, columna R1: '4k7' no es un numero",
                                                  "linea 2, columna R3: 'x' no es un numero",
                                                  "linea 4, columna V: '' no es un numero"}));
  // Each unread row ends in twelve commas, one empty cell per figure, so its columns still line up
  // with the header.
  EXPECT_EQ(run.out, "alumno," + kHeader12 + "ana,10,4k7,1000,x" + std::string(12, ',') + "\nbeto,10,1000,1000,1000," +
                         kEqualResistors + "carla,,1000,1000,1000" + std::string(12, ',') + "\n");
}

TEST(Table, RecordOfTheWrongLengthEndsTheTable) {
  const Answer run = table(12, "alumno,V,R1,R2,R3\nana,10,1000,1000,1000\n\nbeto,10,1000\ncarla,10,1000,1000,1000\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, (std::vector<std::string>{"linea 4: 3 celdas, la cabecera tiene 5"}));
  EXPECT_EQ(run.out, "alumno," + kHeader12 + "ana,10,1000,1000,1000," + kEqualResistors);
  // A trailing comma opens a fifth, empty cell, enough to make the length wrong.
  EXPECT_EQ(table(12, "V,R1,R2,R3\n10,1000,1000,1000,\n").errors,
            (std::vector<std::string>{"linea 2: 5 celdas, la cabecera tiene 4"}));
}

TEST(Table, UnclosedQuote) {
  // The open quote takes in the rest of the input, and the error names the line where that record
  // began. Rows already answered are still flushed.
  const Answer run = table(12, "alumno,V,R1,R2,R3\nana,10,1000,1000,1000\n\"beto,10,1000,1000,1000\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, (std::vector<std::string>{"linea 3: comillas sin cerrar"}));
  EXPECT_EQ(run.out, "alumno," + kHeader12 + "ana,10,1000,1000,1000," + kEqualResistors);
  // In the header the same fault gives status 2 instead of 1, because it returns before anything
  // is written.
  const Answer header = table(12, "\"alumno,V,R1,R2,R3\n");
  EXPECT_EQ(header.status, 2);
  EXPECT_EQ(header.out, "");
  EXPECT_EQ(header.errors, (std::vector<std::string>{"linea 1: comillas sin cerrar"}));
}

TEST(Table, MissingOrRepeatedInputColumnsWriteNothing) {
  const Answer missing = table(12, "alumno,V,R2\nana,1,2\n");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.errors, (std::vector<std::string>{"autocorreccion: falta la columna R1",
                                                      "autocorreccion: falta la columna R3"}));
  // Names match in any case, so "ra" repeats RA, and the message uses the formula's spelling.
  const Answer repeated = table(9, "RA,RB,C,ra\n1,2,3,4\n");
  EXPECT_EQ(repeated.status, 2);
  EXPECT_EQ(repeated.out, "");
  EXPECT_EQ(repeated.errors, (std::vector<std::string>{"autocorreccion: la columna RA está repetida"}));
  // Empty input has no header cells, so RA, RB and C are each reported missing.
  EXPECT_EQ(table(9, "").errors.size(), 3u);
}

TEST(Table, HeaderAloneGivesTheColumns) {
  // Figure names come from trial passes on zeros, so the full header is written without any
  // record.
  const Answer run = table(9, "RA,RB,C\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "RA,RB,C,TMON (s),TH (s),TL (s),TT (s),F (Hz),Duty Cicle segun hoja de datos (porciento),"
            "Duty Cicle segun definicion general (porciento)\n");
}

// The sub-menu answer chooses the analysis; the other analysis's value may
// be empty, or anything, since it is not asked for.
TEST(Table, AnalysisOfFormula36) {
  // The first seven cells, up to B, with a trailing comma; each record adds its analisis, VCES and
  // RL.
  const std::string circuit = "5,0,10,100000,1000,2000,100,";
  const Answer run = table(36, "VBB,VEE,VCC,RB,RE,RC,B,analisis,VCES,RL\n" + circuit + "1,0.2,\n" + circuit +
                                "2,junk,10000\n" + circuit + "3,,\n" + circuit + "2.0,,\n" + circuit + "1,,\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, (std::vector<std::string>{"linea 5, columna analisis: '2.0' no es un numero",
                                                  "linea 6, columna VCES: '' no es un numero"}));
  const std::vector<std::string> rows = lines_of(run.out);
  // The header and five records, the two failed ones included; the checks below index into these
  // rows.
  ASSERT_EQ(rows.size(), 6u);
  // The saturation figures of the worked example: RB shown as 100 K.
  EXPECT_NE(rows[1].find(",100.000000,2000.000000,1000.000000,0.000010,0.003263,0.003274,0.021298,,,"),
            std::string::npos);
  // The small-signal figures: IC in mA, HFE, gm, and the three configurations.
  EXPECT_NE(rows[2].find(",2.139303,100.000000,0.085572,"), std::string::npos);
  EXPECT_TRUE(rows[2].ends_with(",2000.000000"));
  // Answer 3 needs neither VCES nor RL, and the figures belonging only to the other analyses stay
  // empty.
  EXPECT_TRUE(rows[3].ends_with(std::string(25, ',')));
  EXPECT_NE(rows[3].find(",0.700000,0.000021,0.002139,0.002161,3.560697,,"), std::string::npos);
}

TEST(Table, ByteOrderMarkAndLineEndKept) {
  const Answer run = table(12, "\xEF\xBB\xBF" "V;R1;R2;R3\r\n10;1000;1000;1000\r\n");
  // The mark has to be set aside before matching, or the first header cell would not equal V; it
  // is then written back ahead of the header.
  EXPECT_TRUE(run.out.starts_with("\xEF\xBB\xBF" "V;R1;R2;R3;VAB (V);"));
  EXPECT_NE(run.out.find("PR3M (W)\r\n10;1000;1000;1000;5,000000;"), std::string::npos);
  EXPECT_TRUE(run.out.ends_with(";0,011111\r\n"));
}

TEST(Table, HeaderTemplate) {
  StringSink out;
  write_header_template(*find_table_formula(49), out);
  // The template holds inputs only, no figures, always with commas and a plain newline.
  EXPECT_EQ(out.text, "alumno,Vo,Vi,VCC,VEE,R1,R2,RE1,RC1,B1,R3,R4,RC2,RE2,D,B2,RL\n");
}

}  // namespace
