// The program's own table of errno reasons, in Spanish.
#include "platform/error_text.h"

#include <cerrno>

namespace {
struct Reason {
  int error;
  const char* text;
};

// Every value a read, a write or an open of a file or a stream can meet.
// EAGAIN and EWOULDBLOCK are one value on Linux, and so are EDEADLK and
// EDEADLOCK; listing the first of each keeps the table unambiguous.
constexpr Reason kReasons[] = {
    {ENOENT, "no existe el archivo o el directorio"},
    {EACCES, "permiso denegado"},
    {EPERM, "operación no permitida"},
    {EISDIR, "es un directorio"},
    {ENOTDIR, "no es un directorio"},
    {ENOSPC, "no queda espacio en el dispositivo"},
    {EDQUOT, "se ha superado la cuota de disco"},
    {EIO, "error de entrada o salida"},
    {EMFILE, "hay demasiados archivos abiertos"},
    {ENFILE, "hay demasiados archivos abiertos en el sistema"},
    {EFBIG, "el archivo es demasiado grande"},
    {EPIPE, "la tubería está cerrada"},
    {EROFS, "el sistema de archivos es de solo lectura"},
    {ENAMETOOLONG, "el nombre del archivo es demasiado largo"},
    {ELOOP, "hay demasiados niveles de enlaces simbólicos"},
    {ENOMEM, "no hay memoria suficiente"},
    {EINVAL, "argumento no válido"},
    {EBADF, "el descriptor de archivo no es válido"},
    {EAGAIN, "el recurso no está disponible por ahora"},
    {ENXIO, "no existe el dispositivo o la dirección"},
    {ENODEV, "no existe el dispositivo"},
    {ETXTBSY, "el archivo está ocupado"},
    {ENOSYS, "función no disponible"},
    {EINTR, "llamada interrumpida"},
    {ECONNRESET, "la conexión se ha cerrado"},
};
}  // namespace

std::string error_text(int error) {
  for (const Reason& reason : kReasons) {
    // cppcheck-suppress useStlAlgorithm
    if (reason.error == error) return reason.text;
  }
  return "error del sistema número " + std::to_string(error);
}
