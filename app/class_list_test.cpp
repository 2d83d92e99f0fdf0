// The teacher's list as the class's exercises read it: names a line or a
// CSV with a column "alumno", in each encoding, and every problem told.
#include "app/class_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/lib/string_host.h"

namespace {

// Runs texts held in memory through `read_class_list` and checks the three things a caller gets:
// the verdict, the students and the exact error text. `read` does the whole reading and returns
// them together in a `Read`; `names` and `lines` then pull one field out of the students, so that
// a test compares plain vectors. The first three tests cover lists that can be read, the last one
// those that are refused.
struct Read {
  bool fine;
  ClassList list;
  std::string errors;
};

// Goes in by the byte source, not by `read_class_list_text`, so decoding and the byte-order mark
// are tested too. The "lista.txt" given to the report is the name that the expected errors carry.
Read read(std::string_view text) {
  StringHost host("");
  AnswerTableReport report(host, "lista.txt");
  StringSource source(text, 3);  // small pieces cross every boundary
  Read got;
  got.fine = read_class_list(source, report, got.list);
  got.errors = host.errors();
  return got;
}

std::vector<std::string> names(const ClassList& list) {
  std::vector<std::string> all;
  std::transform(list.students.begin(), list.students.end(), std::back_inserter(all),
                 [](const ClassStudent& student) { return student.name; });
  return all;
}

std::vector<std::size_t> lines(const ClassList& list) {
  std::vector<std::size_t> all;
  std::transform(list.students.begin(), list.students.end(), std::back_inserter(all),
                 [](const ClassStudent& student) { return student.line; });
  return all;
}

TEST(ClassList, OneNameALineCommasAndAll) {
  const Read got = read("P\xC3\xA9rez, Ana\r\n\r\n  Beto G\xC3\xB3mez \n\tCarla\rDaniel \"el Tano\"\n   \n");
  EXPECT_TRUE(got.fine);
  EXPECT_EQ(got.errors, "");
  EXPECT_EQ(names(got.list), (std::vector<std::string>{"P\xC3\xA9rez, Ana", "Beto G\xC3\xB3mez", "Carla",
                                                        "Daniel \"el Tano\""}));
  EXPECT_EQ(lines(got.list), (std::vector<std::size_t>{1, 3, 4, 5}));
  EXPECT_TRUE(got.list.columns.empty());
  EXPECT_FALSE(got.list.students[0].id);
}

TEST(ClassList, ByteOrderMarksUtf16AndWindows1252) {
  // The literal is split after the mark because a hex escape takes every hex digit that follows,
  // and the "A" of "Ana" is one; `\x61` below stands for an "a" for the same reason. The UTF-16
  // texts give their length, as their zero bytes would otherwise end the string early.
  EXPECT_EQ(names(read("\xEF\xBB\xBF" "Ana\nBeto\n").list), (std::vector<std::string>{"Ana", "Beto"}));
  // "Ana\r\nÑu" as UTF-16, little and big endian.
  EXPECT_EQ(names(read(std::string("\xFF\xFE" "A\0n\0a\0\r\0\n\0\xD1\0u\0", 16)).list),
            (std::vector<std::string>{"Ana", "\xC3\x91u"}));
  EXPECT_EQ(names(read(std::string("\xFE\xFF\0A\0n\0a\0\n\0\xD1\0u", 14)).list),
            (std::vector<std::string>{"Ana", "\xC3\x91u"}));
  // Saved as "Western Europe": "Pérez, Ana", "Ñandú".
  EXPECT_EQ(names(read("P\xE9rez, Ana\r\n\xD1\x61nd\xFA\r\n").list),
            (std::vector<std::string>{"P\xC3\xA9rez, Ana", "\xC3\x91\x61nd\xC3\xBA"}));
}

TEST(ClassList, ACsvWithAColumnAlumnoKeepsItsOtherColumns) {
  const Read got = read("\n grupo ;Alumno;DNI\nA;\"P\xC3\xA9rez; Ana\";30111222\n\nB; Beto ; 7 ;;\n");
  EXPECT_TRUE(got.fine) << got.errors;
  EXPECT_EQ(got.list.columns, (std::vector<std::string>{" grupo ", "DNI"}));
  EXPECT_EQ(names(got.list), (std::vector<std::string>{"P\xC3\xA9rez; Ana", "Beto"}));
  EXPECT_EQ(lines(got.list), (std::vector<std::size_t>{3, 5}));
  EXPECT_EQ(got.list.students[0].id, std::optional<std::string>("30111222"));
  EXPECT_EQ(got.list.students[1].id, std::optional<std::string>("7"));
  // The id is trimmed for comparing, but the same cell is kept here with its blanks.
  EXPECT_EQ(got.list.students[1].cells, (std::vector<std::string>{"B", " 7 "}));
  // A short row has its missing cells empty; without an id column, no id.
  const Read plain = read("alumno,nota\nAna\n");
  EXPECT_TRUE(plain.fine);
  EXPECT_EQ(plain.list.students[0].cells, (std::vector<std::string>{""}));
  EXPECT_FALSE(plain.list.students[0].id);
  // Case and accents do not matter, while "ids" shows that a longer word is not taken for "id".
  for (const char* id : {"id", "ID", "Legajo", "matrícula", "dni", "Documento"}) EXPECT_TRUE(is_id_column(id)) << id;
  for (const char* other : {"grupo", "nombre", "alumno", "ids"}) EXPECT_FALSE(is_id_column(other)) << other;
}

// Each problem with its line; nothing is drawn from a list that has one.
TEST(ClassList, EveryProblemTold) {
  struct Case {
    const char* text;
    const char* errors;
  };
  const Case cases[] = {
      {"", "autocorreccion: lista.txt: la lista no tiene alumnos\n"},
      {"\n  \r\n\t\n", "autocorreccion: lista.txt: la lista no tiene alumnos\n"},
      {"alumno;grupo\n", "autocorreccion: lista.txt: la lista no tiene alumnos\n"},
      {"Ana\nBeto\nAna\nBeto\n Ana\n",
       "autocorreccion: lista.txt: 'Ana' está en las líneas 1, 3 y 5 (una columna id distingue a dos alumnos del "
       "mismo nombre)\n"
       "autocorreccion: lista.txt: 'Beto' está en las líneas 2 y 4 (una columna id distingue a dos alumnos del mismo "
       "nombre)\n"},
      {"alumno;id\nAna;1\nAna;2\nAna; 1\n", "autocorreccion: lista.txt: 'Ana' con id '1' está en las líneas 2 y 4\n"},
      {"alumno;grupo\n;A\nBeto;B\n", "autocorreccion: lista.txt, línea 2: la fila no tiene nombre en la columna alumno\n"},
      {"alumno,grupo\nAna,A,x\n", "autocorreccion: lista.txt, línea 2: 3 celdas, la cabecera tiene 2\n"},
      {"alumno\n\"Ana\nBeto\n",
       "autocorreccion: lista.txt, línea 2: comillas sin cerrar; se cierran al final de esa línea\n"},
  };
  for (const Case& c : cases) {
    const Read got = read(c.text);
    EXPECT_FALSE(got.fine) << c.text;
    // The whole text is compared, so a second message for the same problem fails the case as a
    // missing one does.
    EXPECT_EQ(got.errors, c.errors) << c.text;
  }
}

}  // namespace
