// The Spanish reasons for errno values.
#include "platform/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {
// Compares error_text with the exact Spanish wording for five errno values, then checks that
// 123456, which the table does not list, falls back to a text that carries the number.
TEST(ErrorText, KnownValuesHaveTheirSpanishReason) {
  EXPECT_EQ(error_text(ENOENT), "no existe el archivo o el directorio");
  EXPECT_EQ(error_text(EACCES), "permiso denegado");
  EXPECT_EQ(error_text(EISDIR), "es un directorio");
  EXPECT_EQ(error_text(ENOSPC), "no queda espacio en el dispositivo");
  EXPECT_EQ(error_text(EPIPE), "la tubería está cerrada");
}

TEST(ErrorText, AnUnknownValueIsGivenByItsNumber) { EXPECT_EQ(error_text(123456), "error del sistema número 123456"); }
}  // namespace
