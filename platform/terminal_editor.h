// Line editing at a terminal: one implementation is built, chosen by CMake
// (terminal_editor_libedit.cpp where libedit is found, else
// terminal_editor_none.cpp).
#pragma once

#include <memory>

#include "platform/console.h"

// An editor of the lines typed on standard input, drawn on standard output,
// both of which the caller has found to be a terminal; nullptr when the
// build has no line editing or its library cannot be loaded.
std::unique_ptr<LineEditor> open_terminal_editor();
