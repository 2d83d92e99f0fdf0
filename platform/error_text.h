// The reasons a system call can give, in Spanish, the same on every build:
// the C library's own texts would be English, and differ between hosts.
#pragma once

#include <string>

// The reason for the errno value `error`, in lower case, with no final
// period: "no existe el archivo o el directorio" for ENOENT. A value the
// table does not know is given by its number.
std::string error_text(int error);
