// The bits of a value read as another type of the same size, for every
// compiler and library the program is built with (some C++ libraries it meets
// have no std::bit_cast, while their compilers all have the built-in).
#pragma once

#include <type_traits>

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
