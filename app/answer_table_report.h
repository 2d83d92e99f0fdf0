// What a table says on standard error, one line a problem and all in one
// style: "autocorreccion: ARCHIVO, línea L, columna NOMBRE: 'texto' no es un
// número (por qué)" or "... 'texto' es demasiado grande (máximo 3.4e38)",
// with "entrada" for standard input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/program.h"

class AnswerTableReport {
 public:
  AnswerTableReport(Host& host, std::string_view source) : host_(host), source_(source) {}

  // "autocorreccion: ARCHIVO: problem"
  void about_input(std::string_view problem);
  // "autocorreccion: ARCHIVO, línea L: problem"
  void about_line(std::size_t line, std::string_view problem);
  // "...: 'cell' no es un número (reason)", without the parentheses when
  // there is no reason.
  void not_a_number(std::size_t line, std::string_view column, std::string_view cell, std::string_view reason);
  // "...: 'cell' problem", for a cell that holds a number but no value.
  void bad_cell(std::size_t line, std::string_view column, std::string_view cell, std::string_view problem);

 private:
  std::string at_line(std::size_t line) const;

  Host& host_;
  std::string source_;
};

// A cell's text as a message quotes it: control bytes (\t, \r, \n, \x01)
// and bytes that are not UTF-8 escaped, so that the line stays one line on
// any terminal; past 60 bytes, cut with "...".
std::string shown_text(std::string_view cell);
