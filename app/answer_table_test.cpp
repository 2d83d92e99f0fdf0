// Answer tables in process: the header matched to the inputs by name and
// unit, the input's column order kept, every scale of each figure, the
// decimal mark of the sheet in and out, the spreadsheet files' encodings,
// line ends and separator lines, and every kind of bad input reported
// without losing a row.
#include "app/answer_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "formulas/registry.h"
#include "tests/lib/string_host.h"
#include "tests/lib/string_streams.h"

namespace {

struct Answer {
  int status;
  std::string out;
  std::vector<std::string> errors;
};

// The lines on standard error, each without its newline.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

Answer table(int formula, const std::string& csv, bool prefixes = false, const std::string& source = "entrada") {
  StringHost host("");
  StringSource input(csv, 5);
  AnswerTableOptions options;
  options.prefixes = prefixes;
  options.source = source;
  const int status = run_answer_table(*find_formula(formula), input, host, options);
  return {status, host.output_text(), lines_of(host.errors())};
}

// Cells joined by `separator`, each point of a number written as `decimal`
// (and quoted where that is the separator).
std::string row(const std::vector<std::string>& cells, char separator = ',', char decimal = '.') {
  std::string text;
  for (const std::string& cell : cells) {
    if (!text.empty()) text += separator;
    std::string written = cell;
    std::replace(written.begin(), written.end(), '.', decimal);
    text += decimal == separator && written != cell ? "\"" + written + "\"" : written;
  }
  return text;
}

const std::vector<std::string> kFigures12 = {
    "VAB (V)",  "IT (A)",    "IT (mA)",   "IT (uA)",  "PR1 (W)",   "PR1 (mW)",  "PR1 (uW)",  "PR2 (W)",
    "PR2 (mW)", "PR2 (uW)",  "RP (ohms)", "VAB2 (V)", "VAB2 (mV)", "VAB2 (uV)", "I1M (A)",   "I1M (mA)",
    "I1M (uA)", "I2M (A)",   "I2M (mA)",  "I2M (uA)", "I3M (A)",   "I3M (mA)",  "I3M (uA)",  "PR1M (W)",
    "PR1M (mW)", "PR1M (uW)", "PR2M (W)", "PR2M (mW)", "PR2M (uW)", "PR3M (W)", "PR3M (mW)", "PR3M (uW)"};
// V = 10 and three resistors of 1000 ohms, as that screen shows them.
const std::vector<std::string> kEqualResistors = {
    "5.000000",  "0.005000",  "5.000000",     "5000.000000",    "0.025000", "25.000000", "25000.000000",
    "0.025000",  "25.000000", "25000.000000", "500.000000",     "3.333333", "3333.333252", "3333333.250000",
    "0.006667",  "6.666667",  "6666.666992",  "0.003333",       "3.333333", "3333.333252", "0.003333",
    "3.333333",  "3333.333252", "0.044444",   "44.444447",      "44444.445312", "0.011111", "11.111111",
    "11111.110352", "0.011111", "11.111111",  "11111.110352"};

using Cells = std::vector<std::string>;

// The cells of several lists, one after another.
template <class... Lists>
Cells cells(const Lists&... lists) {
  Cells all;
  (all.insert(all.end(), lists.begin(), lists.end()), ...);
  return all;
}

const std::vector<std::string> kInputs12 = {"V", "R1", "R2", "R3"};
const std::vector<std::string> kEqual = {"10", "1000", "1000", "1000"};
const std::vector<std::string> kNoFigures(32);

// Carried columns and inputs keep their places; the header's names, units
// and all, are written as they stand.
TEST(Table, HeaderMatchedByNameAndUnitColumnsInTheirOrder) {
  const Answer run = table(12, " r2 ,grupo,V (volts),R1 (Ω),Alumno,r3 (OHMIOS)\n1000,B,10,1000,ana,1000\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.errors.empty());
  EXPECT_EQ(run.out, row(cells(Cells{" r2 ", "grupo", "V (volts)", "R1 (Ω)", "Alumno", "r3 (OHMIOS)"}, kFigures12)) +
                         "\n" + row(cells(Cells{"1000", "B", "10", "1000", "ana", "1000"}, kEqualResistors)) +
                         "\n");
  // Accents and case do not count: formula 36's sub-menu answer.
  const Answer accents = table(36, "VBB,VEE,VCC,RB,RE,RC,B,Análisis,VCES (V),RL (ohms)\n5,0,10,100000,1000,2000,100,1,0.2,\n");
  EXPECT_EQ(accents.status, 0);
  EXPECT_NE(accents.out.find(",0.000010,0.010265,10.264805,"), std::string::npos);  // IBS, a figure of analysis 1
}

TEST(Table, HeaderProblemsWriteNothing) {
  const Answer missing = table(12, "alumno,V,R2\nana,1,2\n", false, "clase.csv");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.errors, (std::vector<std::string>{"autocorreccion: clase.csv: falta la columna R1",
                                                      "autocorreccion: clase.csv: falta la columna R3"}));
  const Answer repeated = table(9, "RA,RB,C,ra\n1,2,3,4\n");
  EXPECT_EQ(repeated.status, 2);
  EXPECT_EQ(repeated.errors, (std::vector<std::string>{"autocorreccion: entrada: la columna RA está repetida"}));
  // A unit that is not the input's is no column of it: never a value read
  // a thousand times too large.
  const Answer foreign = table(9, "RA,RB (K),C (uF)\n1,2,3\n");
  EXPECT_EQ(foreign.status, 2);
  EXPECT_EQ(foreign.errors,
            (std::vector<std::string>{"autocorreccion: entrada: falta la columna RB (hay 'RB (K)', pero los valores van en ohms)",
                                      "autocorreccion: entrada: falta la columna C (hay 'C (uF)', pero los valores van en F)"}));
}

TEST(Table, EmptyOrOnlyAHeader) {
  for (const char* empty : {"", "\n\n", "\xEF\xBB\xBF", ";;\n  \n", "sep=;\n"}) {
    const Answer run = table(9, empty, false, "vacia.csv");
    EXPECT_EQ(run.status, 2) << empty;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.errors, (std::vector<std::string>{"autocorreccion: vacia.csv: la planilla está vacía"}));
  }
  const Answer header = table(9, "RA,RB,C\n\n");
  EXPECT_EQ(header.status, 1);
  EXPECT_EQ(header.out,
            "RA,RB,C,TMON (s),TMON (ms),TMON (us),TH (s),TH (ms),TH (us),TL (s),TL (ms),TL (us),TT (s),TT (ms),TT (us),"
            "F (Hz),F (KHz),F (MHz),Duty Cicle segun hoja de datos (porciento),"
            "Duty Cicle segun definicion general (porciento)\n");
  EXPECT_EQ(header.errors,
            (std::vector<std::string>{"autocorreccion: entrada: la planilla no tiene filas después de la cabecera"}));
}

// The example a Spanish spreadsheet writes: thousands points, read as such
// in a ';' file, and every figure with a decimal comma.
TEST(Table, ThousandsPointsWhereTheDecimalMarkIsTheComma) {
  const Answer run = table(12, "a;V;R1;R2;R3\nx;10;1.000;1.000;1.000\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, row(cells(Cells{"a"}, kInputs12, kFigures12), ';') + "\n" +
                         row(Cells{"x", "10", "1.000", "1.000", "1.000"}, ';', '.') + ";" +
                         row(kEqualResistors, ';', ',') + "\n");
  const Answer tabs = table(12, "V\tR1\tR2\tR3\n10,0\t1.000\t1.000,0\t1000\n");
  EXPECT_TRUE(tabs.out.ends_with("\n10,0\t1.000\t1.000,0\t1000\t" + row(kEqualResistors, '\t', ',') + "\n"));
}

// A comma file says its mark in its first cell that can mean one thing; its
// answer writes numbers the same way, a decimal comma in quotes.
TEST(Table, CommaFilesInEitherStyle) {
  const Answer commas = table(12, "V,R1,R2,R3\n\"10,0\",1.000,1000,\"1.000,0\"\n");
  EXPECT_EQ(commas.status, 0);
  EXPECT_EQ(commas.out, row(cells(kInputs12, kFigures12)) + "\n\"10,0\",1.000,1000,\"1.000,0\"," +
                            row(kEqualResistors, ',', ',') + "\n");
  const Answer points = table(12, "V,R1,R2,R3\n10,1000,1000,1000\n10.0,1.000e3,1000,1000\n");
  EXPECT_EQ(points.status, 0);
  EXPECT_TRUE(points.out.ends_with("\n10.0,1.000e3,1000,1000," + row(kEqualResistors) + "\n"));
  // Nothing has said: a mark that could group thousands is not read.
  const Answer unknown = table(12, "V,R1,R2,R3\n10,4.700,1000,1000\n");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.errors,
            (std::vector<std::string>{"autocorreccion: entrada, línea 2, columna R1: '4.700' no es un número (¿4.7 o 4700?)"}));
}

TEST(Table, BadCellsToldWithWhyTheirRowsKept) {
  const Answer run = table(12,
                           "alumno;V;R1;R2;R3\nana;10;4.7;1000;x\nbeto;10;1000;1000;1000\ncarla;;4k7;1000;1000\n"
                           "dario;10\x01;1000;1000;\"1000\t\"\n",
                           false, "clase.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            (std::vector<std::string>{
                "autocorreccion: clase.csv, línea 2, columna R1: '4.7' no es un número (aquí la coma es el decimal: 4,7)",
                "autocorreccion: clase.csv, línea 2, columna R3: 'x' no es un número",
                "autocorreccion: clase.csv, línea 4, columna V: '' no es un número",
                "autocorreccion: clase.csv, línea 4, columna R1: '4k7' no es un número (con -p se lee 4700)",
                "autocorreccion: clase.csv, línea 5, columna V: '10\\x01' no es un número"}));
  const std::vector<std::string> rows = lines_of(run.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1], "ana;10;4.7;1000;x" + std::string(32, ';'));
  EXPECT_EQ(rows[2], "beto;10;1000;1000;1000;" + row(kEqualResistors, ';', ','));
  EXPECT_EQ(rows[3], "carla;;4k7;1000;1000" + std::string(32, ';'));
  // Under -p the same cell is a value.
  EXPECT_EQ(table(12, "V;R1;R2;R3\n10;1k;1000;1k0\n", true).out,
            row(cells(kInputs12, kFigures12), ';') + "\n10;1k;1000;1k0;" + row(kEqualResistors, ';', ',') + "\n");
}

// Short rows, surplus cells, trailing separators and blank lines: every
// row is written, and only what is wrong is told.
TEST(Table, NoRowIsLost) {
  const Answer run = table(12,
                           "alumno,V,R1,R2,R3\n"
                           "ana,10,1000,1000,1000,\n"      // a trailing separator on the rows only
                           "   \n"                          // blanks
                           ",,,,\n"                         // separators
                           "beto,10,1000\n"                 // too short
                           "carla,10,1000,1000,1000,,nota\n"  // a cell past the header
                           "dario,10,1000,1000,1000,,\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, (std::vector<std::string>{
                            "autocorreccion: entrada, línea 5, columna R2: '' no es un número",
                            "autocorreccion: entrada, línea 5, columna R3: '' no es un número",
                            "autocorreccion: entrada, línea 6: 7 celdas, la cabecera tiene 5; las de más se copian al "
                            "final de la fila"}));
  const std::vector<std::string> rows = lines_of(run.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1], row(cells(Cells{"ana"}, kEqual, kEqualResistors)));
  EXPECT_EQ(rows[2], "beto,10,1000,," + std::string(32, ','));
  EXPECT_EQ(rows[3], row(cells(Cells{"carla"}, kEqual, kEqualResistors, Cells{"", "nota"})));
  EXPECT_EQ(rows[4], row(cells(Cells{"dario"}, kEqual, kEqualResistors)));
  // The empty cells at a header's end name no column; what stands under
  // them is carried.
  const Answer trailing = table(12, "V;R1;R2;R3;;\n10;1000;1000;1000;;\n10;1000;1000;1000;x;\n");
  EXPECT_EQ(trailing.status, 1);
  EXPECT_TRUE(trailing.out.starts_with("V;R1;R2;R3;VAB (V);"));
  EXPECT_EQ(trailing.errors, (std::vector<std::string>{"autocorreccion: entrada, línea 3: 5 celdas, la cabecera tiene "
                                                       "4; las de más se copian al final de la fila"}));
  EXPECT_TRUE(trailing.out.ends_with(row(kEqualResistors, ';', ',') + ";x\n"));
}

// A quote left open is told with its line; it closes at the end of that
// line, and the rows after it are answered.
TEST(Table, QuoteLeftOpen) {
  const Answer run = table(12, "alumno,V,R1,R2,R3\nana,10,1000,1000,1000\n\"beto,10,1000,1000,1000\ncarla,10,1000,1000,1000\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, (std::vector<std::string>{
                            "autocorreccion: entrada, línea 3: comillas sin cerrar; se cierran al final de esa línea",
                            "autocorreccion: entrada, línea 3: la fila no tiene ningún valor del circuito; se copia "
                            "sin resolver"}));
  const std::vector<std::string> rows = lines_of(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2], "\"beto,10,1000,1000,1000\",,,," + std::string(32, ','));
  EXPECT_EQ(rows[3], row(cells(Cells{"carla"}, kEqual, kEqualResistors)));
}

TEST(Table, InfinitiesAndNaNAsTheScreenWritesThem) {
  // R1 + R2 = 0 makes VAB infinite; R3 = 0 makes RP and VAB2 zero, and I3M
  // and PR3M zero divided by zero.
  const Answer run = table(12, "V,R1,R2,R3\n10,-1000,1000,1000\n10,1000,1000,0\n");
  EXPECT_NE(run.out.find("\n10,-1000,1000,1000,Inf,Inf,Inf,Inf,-Inf,-Inf,-Inf,"), std::string::npos);
  EXPECT_TRUE(run.out.ends_with(",NaN,NaN,NaN\n"));
}

// Formula 36: the bias point whenever the circuit's cells can be read; the
// analysis the answer names when its value can be read too.
TEST(Table, AnalysisOfFormula36) {
  const std::string circuit = "5,0,10,100000,1000,2000,100,";
  const Answer run = table(36, "VBB,VEE,VCC,RB,RE,RC,B,analisis,VCES,RL\n" + circuit + "1,0.2,\n" + circuit +
                                   "2,junk,10000\n" + circuit + "3,,\n" + circuit + "2.0,,\n" + circuit + "1,,\n" +
                                   circuit + ",,\n" + "5,0,x,100000,1000,2000,100,1,0.2,\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, (std::vector<std::string>{"autocorreccion: entrada, línea 5, columna analisis: '2.0' no es un número",
                                                  "autocorreccion: entrada, línea 6, columna VCES: '' no es un número",
                                                  "autocorreccion: entrada, línea 8, columna VCC: 'x' no es un número"}));
  const std::vector<std::string> rows = lines_of(run.out);
  ASSERT_EQ(rows.size(), 8u);
  // The bias point of the worked example, in its three scales.
  const std::string bias = ",0.700000,0.000021,0.021393,21.393034,0.002139,2.139303,2139.303368,0.002161,2.160696,"
                           "2160.696313,3.560697,3560.696840,3560696.840286,,0.009153,9.153238,9153.237566,0.004669,"
                           "4.668609,4668.608773,0.000046,0.045766,45.766192,0.007617,7.617411,7617.410738,";
  for (std::size_t i = 1; i <= 6; ++i) EXPECT_NE(rows[i].find(bias), std::string::npos) << i;
  // Its saturation: RB shown as 100 K, then the saturated currents.
  EXPECT_NE(rows[1].find(bias + "5.000000,10.000000,0.000000,100.000000,2000.000000,1000.000000,0.000010,0.010265,"
                                "10.264805,0.003263,3.263245,3263.245104,0.003274,3.273510,3273.509908,0.021298,"
                                "21.297537,21297.536790,,,,"),
            std::string::npos);
  // The small-signal figures: HFE, gm, and the three configurations.
  EXPECT_NE(rows[2].find(",100.000000,0.085572,"), std::string::npos);
  EXPECT_TRUE(rows[2].ends_with(",2000.000000"));
  // No analysis: a third answer, one that is not a number, one whose value
  // is missing, an empty cell.
  for (std::size_t i = 3; i <= 6; ++i) EXPECT_TRUE(rows[i].ends_with(bias + std::string(32, ','))) << i;
  EXPECT_TRUE(rows[7].ends_with(std::string(58, ',')));
}

// The answer is an answer table: read again, its figure columns are
// written anew, not twice.
TEST(Table, AnAnswerTableAnsweredAgain) {
  for (const std::string& csv :
       {std::string("alumno,V (volts),R1,R2,R3,nota\nana,10,1000,1000,1000,bien\n"),
        std::string("VBB;VEE;VCC;RB;RE;RC;B;analisis;VCES;RL\n5;0;10;100000;1000;2000;100;1;0,2;\n")}) {
    const int formula = csv.starts_with("VBB") ? 36 : 12;
    const Answer first = table(formula, csv);
    const Answer again = table(formula, first.out);
    EXPECT_EQ(again.status, 0) << csv;
    EXPECT_EQ(again.out, first.out) << csv;
  }
  // Its figure columns when not all are there are a teacher's own.
  const Answer own = table(12, "V,R1,R2,R3,IT (A)\n10,1000,1000,1000,0.005\n");
  EXPECT_EQ(own.status, 0);
  EXPECT_TRUE(own.out.starts_with("V,R1,R2,R3,IT (A),VAB (V),IT (A),"));
}

// What the spreadsheets write besides the cells: a byte-order mark, UTF-16,
// a separator line, CR LF or CR alone; each written back as it came (UTF-16
// as UTF-8 with its mark).
TEST(Table, SpreadsheetFiles) {
  const std::string figures = row(kEqualResistors, ';', ',');
  const Answer mark = table(12, "\xEF\xBB\xBF" "V;R1;R2;R3\r\n10;1000;1000;1000\r\n");
  EXPECT_EQ(mark.out, "\xEF\xBB\xBF" + row(cells(kInputs12, kFigures12), ';') + "\r\n10;1000;1000;1000;" + figures + "\r\n");
  const Answer sep = table(12, "sep=;\r\nV;R1;R2;R3\r\n10;1000;1000;1000\r\n");
  EXPECT_EQ(sep.out, "sep=;\r\n" + row(cells(kInputs12, kFigures12), ';') + "\r\n10;1000;1000;1000;" + figures + "\r\n");
  const Answer cr = table(12, "V;R1;R2;R3\r10;1000;1000;1000\r");
  EXPECT_EQ(cr.out, row(cells(kInputs12, kFigures12), ';') + "\r10;1000;1000;1000;" + figures + "\r");
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("V\tR1\tR2\tR3\r\n10\t1.000\t1000\t1000\r\n")) utf16 += std::string{c, '\0'};
  const Answer unicode = table(12, utf16);
  EXPECT_EQ(unicode.status, 0);
  EXPECT_EQ(unicode.out, "\xEF\xBB\xBF" + row(cells(kInputs12, kFigures12), '\t') + "\r\n10\t1.000\t1000\t1000\t" +
                             row(kEqualResistors, '\t', ',') + "\r\n");
}

// What is no sheet, or no sheet's row, is said in one line: a title above
// the header (whatever separator the title's line seemed to have), a
// spreadsheet's own file given for its CSV, a row with only a name.
TEST(Table, WhatIsNoSheetOrNoRowIsSaidOnce) {
  for (const char* titled : {"Ejercicio 12, curso 2025\nalumno;V;R1;R2;R3\nana;10;1000;1000;1000\n",
                             "Ejercicio 12\n\nalumno,V,R1,R2,R3\nana,10,1000,1000,1000\n"}) {
    const Answer title = table(12, titled, false, "clase.csv");
    EXPECT_EQ(title.status, 2);
    EXPECT_EQ(title.out, "");
    const std::string line = std::string(titled).find("\n\n") == std::string::npos ? "2" : "3";
    EXPECT_EQ(title.errors, (std::vector<std::string>{"autocorreccion: clase.csv: la cabecera debe ser la primera "
                                                      "línea, y está en la línea " + line + ": quite lo que hay encima"}));
  }
  const std::string zip("PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00", 14);
  const std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10);
  for (const std::string& file : {zip, compound, std::string("<?xml version=\"1.0\"?>\n<office:document>\n")}) {
    const Answer spreadsheet = table(12, file, false, "clase.ods");
    EXPECT_EQ(spreadsheet.status, 2);
    EXPECT_EQ(spreadsheet.out, "");
    EXPECT_EQ(spreadsheet.errors,
              (std::vector<std::string>{"autocorreccion: clase.ods: no es un CSV sino un libro de hoja de cálculo "
                                        "(.ods, .xlsx, .xls); guárdelo como CSV"}));
  }
  const Answer names = table(12, "alumno;V;R1;R2;R3\nana\nbeto;;; ;\ncarla;10;1000;1000;1000\n");
  EXPECT_EQ(names.status, 1);
  EXPECT_EQ(names.errors,
            (std::vector<std::string>{
                "autocorreccion: entrada, línea 2: la fila no tiene ningún valor del circuito; se copia sin resolver",
                "autocorreccion: entrada, línea 3: la fila no tiene ningún valor del circuito; se copia sin resolver"}));
  EXPECT_EQ(lines_of(names.out)[1], "ana" + std::string(4 + 32, ';'));
  EXPECT_EQ(lines_of(names.out)[2], "beto;;; ;" + std::string(32, ';'));
}

// A source whose read fails once it has given its text.
class FailingSource : public ByteSource {
 public:
  explicit FailingSource(std::string text) : text_(std::move(text)) {}
  std::size_t read_some(std::span<char> buffer) override {
    if (given_ == text_.size()) throw InputFailed{EIO};
    const std::size_t count = std::min(buffer.size(), text_.size() - given_);
    text_.copy(buffer.data(), count, given_);
    given_ += count;
    return count;
  }

 private:
  std::string text_;
  std::size_t given_ = 0;
};

// What was read is answered, whether the decimal mark was known or not.
TEST(Table, AnInputThatCannotBeReadToItsEnd) {
  for (const char* text : {"V,R1,R2,R3\n10,1000,1000,1000\n", "V;R1;R2;R3\n10;1000;1000;1000\n12;1000;20", ""}) {
    StringHost host("");
    FailingSource source(text);
    AnswerTableOptions options;
    options.source = "clase.csv";
    EXPECT_EQ(run_answer_table(*find_formula(12), source, host, options), 1);
    EXPECT_EQ(host.errors(), "autocorreccion: clase.csv: no se puede leer: error de entrada o salida\n");
    EXPECT_EQ(lines_of(host.output_text()).size(), *text == '\0' ? 0u : 2u) << text;
  }
}

TEST(Table, HeaderTemplate) {
  StringSink semicolons;
  write_header_template(*find_formula(49), semicolons);
  EXPECT_EQ(semicolons.text,
            "\xEF\xBB\xBF" "alumno;Vo (V);Vi (V);VCC (V);VEE (V);R1 (ohms);R2 (ohms);RE1 (ohms);RC1 (ohms);B1;R3 (ohms);"
            "R4 (ohms);RC2 (ohms);RE2 (ohms);D;B2;RL (ohms)\n");
  StringSink commas;
  write_header_template(*find_formula(108), commas, ',');
  EXPECT_EQ(commas.text, "\xEF\xBB\xBF" "alumno,TJmax (C),TA (C),RJA (C/W),K,P (W),RJC (C/W),RCD (C/W)\n");
  // Each template is read back as the formula's header.
  for (const Formula* formula : formulas()) {
    for (char separator : {';', ',', '\t'}) {
      StringSink header;
      write_header_template(*formula, header, separator);
      const Answer run = table(formula->number(), header.text);
      EXPECT_EQ(run.status, 1) << formula->number();
      ASSERT_EQ(run.errors.size(), 1u);
      EXPECT_NE(run.errors[0].find("no tiene filas"), std::string::npos);
    }
  }
}

}  // namespace
